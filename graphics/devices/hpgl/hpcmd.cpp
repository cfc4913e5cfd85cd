// graphics/devices/hpgl/hpcmd.cpp: the pen-plotter driver's drawing commands: the transformation
// to plotter units, moves and draws as absolute and relative coordinate lists, line types, arcs,
// pictures, pen selection, and the deferred sheet and pen changes with their operator waits.
//
// Pen bookkeeping: pending_move 2 means a pen-up move to the last point is still to be written,
// 1 that the pen stands at the end of a label, 0 that it stands at the last point; the
// coordinate mode says how the next pair is written ("PA", "PR", or "," inside an open list);
// pending_change defers a sheet or pen change to the next point, marker size, label or describe.
#include <algorithm>
#include <cmath>

#include "graphics/core/voxa.h"
#include "graphics/devices/hpgl/hp_shared.h"
#include "graphics/devices/hpgl/hp_state.h"
#include "graphics/devices/hpgl/hpgl.h"

namespace quillane {

namespace hp_detail {

namespace {

using hp_shared::Units;

float Real(const std::int32_t* b, int word) { return VxWordReal(b[word]); }

// Keeps the point in both forms: Arc takes its differences from the untruncated last_x and last_y,
// while HPPAIR is given last_ix and last_iy.
void SetLast(float x, float y) {
    State& s = S();
    s.last_x = x;
    s.last_y = y;
    s.last_ix = Units(x);
    s.last_iy = Units(y);
}

// sub / 4 gives the role: 0 to 3 is a current point, 4 to 7 the first arc point, 8 to 11 the
// second. For a current point the bit worth 2 asks for a draw, so sub 2 draws and sub 0 moves. Arc
// points are only stored here, for a later Arc.
void Point(std::int32_t sub, float px, float py) {
    State& s = S();
    if (!s.on) HPONOF(1);
    // Must come before the transformation: HPNEWP may run HPPAGE, which recomputes sx, sy, ox and
    // oy for the new sheet.
    if (s.pending_change) HPNEWP();
    const float x = px * s.sx + s.ox, y = py * s.sy + s.oy;
    s.cur_x = Units(x);
    s.cur_y = Units(y);
    const std::int32_t role = sub / 4 + 1;
    if (role == 2) {
        s.arc1_x = x;
        s.arc1_y = y;
        return;
    }
    if (role == 3) {
        s.arc2_x = x;
        s.arc2_y = y;
        return;
    }
    if ((sub & 2) == 0) {
        // A move writes nothing by itself. Of several moves in a row only the last point reaches
        // the plotter, when the next draw finds pending_move set.
        s.pending_move = 2;
        SetLast(x, y);
        return;
    }
    if (s.line_type != 2) {
        if (s.pending_move > 0) HPPAIR(s.last_ix, s.last_iy, 0);
        if (s.line_type != s.last_line_type) WriteLineType(s.line_type);
        HPPAIR(s.cur_x, s.cur_y, 1);
    } else {
        // Line type 2 marks each point with a dot: a pen-up pair to the point, then a pen-down
        // pair to the same place. With the pen up and mode 1, the point 100,200 gives
        // PA100,200PDPR0,0.
        if (s.last_line_type != 1) WriteLineType(1);
        HPPAIR(s.cur_x, s.cur_y, 0);
        HPPAIR(s.cur_x, s.cur_y, 1);
    }
    s.pending_move = 0;
    SetLast(x, y);
}

// Draws from the last point to the first arc point around the second. The angle between the chord
// a and the radius b gives the sweep, counter-clockwise positive: start 0,0, end 100,100 and
// centre 100,0 give an angle of -45 and a sweep of 270. Direction 1 takes the other way round, 270
// - 360 = -90.
void Arc(std::int32_t direction) {
    State& s = S();
    // The same models for which Describe answers 0 in word 15. They get no arc, only a pending
    // move to its end, so a following draw starts there.
    if (s.model == 7470 || (s.model == 7440 && !s.arc7440)) {
        SetLast(s.arc1_x, s.arc1_y);
        s.pending_move = 2;
        return;
    }
    if (s.pending_move > 0) HPPAIR(s.last_ix, s.last_iy, 0);
    const std::int32_t c = s.line_type == 2 ? 1 : s.line_type;
    if (c != s.last_line_type) WriteLineType(c);
    if (s.pen_down == 0) {
        Emit("PD");
        s.pen_down = 1;
    }
    float ax = s.arc1_x - s.last_x, ay = s.arc1_y - s.last_y;
    // An end this close to the start means a closed circle: the zero chord makes dot 0, the angle
    // becomes -90 and the sweep 360, which direction 1 leaves alone.
    if (std::fabs(ax) < 1.0f && std::fabs(ay) < 1.0f) ax = ay = 0.0f;
    float bx = s.arc2_x - s.last_x, by = s.arc2_y - s.last_y;
    if (std::fabs(bx) < 1.0f) bx = 0.0f;
    if (std::fabs(by) < 1.0f) by = 0.0f;
    // A centre within one unit of the start draws nothing.
    if (bx != 0.0f || by != 0.0f) {
        const float dot = ax * bx + ay * by;
        const float cross = ax * by - bx * ay;
        const float angle = dot == 0.0f ? -90.0f : std::atan2(cross, dot) * 57.29578f;
        float sweep = 2.0f * (90.0f - angle);
        if (direction == 1 && sweep != 360.0f) sweep -= 360.0f;
        // On the small models a centre beyond 32767 in either axis is not sent; a straight
        // pen-down line to the end point replaces the arc.
        if (s.model <= 7475 && (std::fabs(s.arc2_x) > 32767.0f || std::fabs(s.arc2_y) > 32767.0f)) {
            if (s.mode == 0) s.mode = 1;
            HPPAIR(Units(s.arc1_x), Units(s.arc1_y), 1);
        } else {
            Emit("AA");
            HPINT(Units(s.arc2_x));
            Emit(",");
            HPINT(Units(s.arc2_y));
            Emit(",");
            HPREAL(sweep);
            Emit(",");
            // The chord angle shrinks as the radius grows: up to a radius of 1600 it is 5 degrees,
            // at 4000 it is 2.
            HPREAL(std::min(5.0f, 8000.0f / std::sqrt(bx * bx + by * by)));
        }
    }
    SetLast(s.arc1_x, s.arc1_y);
    s.emit_x = s.last_ix;
    s.emit_y = s.last_iy;
    s.pending_move = 0;
    // "AA" has closed any coordinate list, so a "," may not follow; the next pair starts afresh
    // with "PA".
    s.mode = 1;
}

// A value above 0 starts a picture, and 0 ends it. The start writes nothing: pen 1 is only
// requested, and the next point or another user of HPNEWP sends it.
void Picture(std::int32_t value) {
    State& s = S();
    if (value > 0) {
        if (!s.scale_valid) {
            HPSCAL();
            s.scale_valid = true;
        }
        s.mode = 1;
        s.line_type = 1;
        s.pattern_scale = 1.0f;
        s.pen = 1;
        s.pending_change = s.pen_request = true;
        s.picture = value;
        return;
    }
    if (!s.on) HPONOF(1);
    Emit("PU;");
    s.pen_down = 0;
    if (s.fd == 1) HPONOF(0);
    else WriteOut();
    s.picture = 0;
}

// Pens 0 to s.pens are taken as they are. A 7470 with waits also accepts higher numbers, because
// HPNEWP then has the operator insert the pen by hand; in a one-way stream pen 5 becomes pen 1.
void SelectPen(std::int32_t n) {
    State& s = S();
    // A negative pen number has no pen: pen 1, as for pens beyond the carousel.
    s.pen = n >= 0 && (n <= s.pens || (s.model == 7470 && !s.no_wait)) ? n : 1;
    s.pending_change = s.pen_request = true;
}

void PatternScale(std::int32_t value) {
    State& s = S();
    const float q = value == 0 ? 1.0f : static_cast<float>(value) / 10.0f;
    s.pattern_scale = q;
    // The scale is part of the pattern length already sent, so a change must force a new "LT"; -1
    // matches no line type.
    if (q != s.scale_at_lt && s.last_line_type > 2) s.last_line_type = -1;
}

void MarkerSize(float m) {
    State& s = S();
    if (!s.on) HPONOF(1);
    if (s.pending_change) HPNEWP();
    if (s.model <= 7475) {
        s.marker_size = m * s.marker_unit;
        // Written as a negated comparison so that a NaN size also falls back to the default.
        if (!(s.marker_size >= 5.0f)) s.marker_size = 80.0f;
    } else {
        s.marker_size = 100.0f * m * s.description_reals[3];
        if (!(s.marker_size >= 0.1f)) s.marker_size = 0.3f;
    }
}

// The operator's ENTER after a sheet or pen change on the small plotters, or the next sheet of
// a sheet feeder: polls until the status has the bit; gives up when input has ended.
void PollStatus(std::string_view request, std::int32_t bit, std::string_view what) {
    std::int32_t empty = 0, status = 0;
    for (;;) {
        Wait(500);
        if (request[0] == kEsc) Escape(request.substr(1));
        else Emit(request);
        WriteOut();
        HPREPL(status);
        if ((status & bit) != 0) return;
        // A reply with text resets the count, so the wait for the operator has no time limit while
        // the plotter answers.
        if (!StillWaiting(empty, what)) return;   // the last reply was empty
    }
}

}  // namespace

// The last digit of the code chooses the pattern and the rest the length: 43 writes LT1,4.0. From
// the 7550 up, a length part of 10 or more loses 10 and gives a negative pattern: 123 writes
// LT-1,2.0. Without a length part the length comes from pattern_factor and pattern_scale. A last
// digit outside 3 to 8 writes a bare "LT", the solid line.
void WriteLineType(std::int32_t code) {
    State& s = S();
    s.last_line_type = code;
    const std::int32_t t = code / 10, d = code - 10 * t;
    static constexpr std::int32_t kPattern[10] = {0, 0, 0, 1, 2, 5, 3, 4, 6, 0};
    const std::int32_t pattern = d >= 3 && d <= 8 ? kPattern[d] : 0;
    const bool adaptive = t >= 10 && s.model >= 7550;
    const std::int32_t n = adaptive ? t - 10 : t;
    // "LT" ends an open coordinate list; the next pair must name "PR" again.
    if (s.mode == 0) s.mode = 2;
    Emit("LT");
    if (pattern == 0) return;
    s.scale_at_lt = s.pattern_scale;
    float length = static_cast<float>(n);
    if (n == 0) {
        const float fq = s.pattern_factor * s.pattern_scale;
        if (pattern == 1) length = 0.5f * fq;
        else length = (s.long_pattern && pattern >= 4 && pattern <= 6) ? 2.0f * fq : fq;
    }
    if (adaptive) Emit("-");
    HPINT(pattern);
    Emit(",");
    HPREAL(length);
}

// The sheet comes before the pen, as a new sheet on a small plotter sets last_pen to -1 and so
// makes the pen be selected again.
void HPNEWP() {
    State& s = S();
    if (!s.pending_change) return;
    s.pending_change = false;
    if (s.model >= 7550 && s.pen_down != 0) {
        Emit("PU");
        if (s.mode == 0) s.mode = 2;
        s.pen_down = 0;
    }
    if (s.sheet_request) {
        s.sheet_request = false;
        if (s.model <= 7475) {
            if (!s.no_wait) {
                s.last_pen = -1;
                HPPAIR(0, 0, 0);
                s.mode = 1;
                HPDIGI();
            }
        } else if (s.model == 7550) {
            Emit("PG1;");
            WriteOut();
            s.mode = 1;
            HPPAGE();
        } else if (!s.sheet_feed) {
            Emit("NR;");
            WriteOut();
            s.mode = 1;
            HPPAGE();
        } else {
            Emit(s.model == 9001 ? "AH;" : "PG;");
            WriteOut();
            if (!s.no_wait) PollStatus("\x1b.O", 4, "the next sheet");
            s.mode = 1;
            HPPAGE();
        }
    }
    if (!s.pen_request) return;
    s.pen_request = false;
    if (s.pen == s.last_pen) return;
    s.last_pen = s.pen;
    if (s.model == 7440 || s.model == 7475) HPPAIR(0, 0, 0);
    if (s.model == 7470) {
        HPPAIR(0, 3820, 0);
        if (s.manual_pen) {
            s.mode = 1;
            HPDIGI();
            // Another hand-held pen follows the old one: the stop just made is enough for the
            // swap, and manual_pen stays set.
            if (s.pen > s.pens) {
                s.pending_move = 2;
                return;
            }
            s.manual_pen = false;
        }
        Emit("SP");
        if (s.pen <= s.pens) {
            Emit('0' + s.pen);
            if (s.mode == 0) s.mode = 2;
        } else {
            s.mode = 1;
            HPDIGI();
            s.manual_pen = true;
        }
        // The holder has left the last point, so the next draw must first return there with the
        // pen up.
        s.pending_move = 2;
        return;
    }
    Emit2('S', 'P');
    Emit('0' + s.pen);
    if (s.mode == 0) s.mode = 2;
    if (s.model <= 7475) s.pending_move = 2;
}

// "DP" arms the plotter for a point, PollStatus waits until the status bit worth 4 shows it was
// entered, and "OD" fetches it. HPREPL stores that three-number reply in reported and pen_down.
void HPDIGI() {
    State& s = S();
    if (s.pen_down != 0) {
        Emit("PU");
        s.pen_down = 0;
    }
    Emit("DP;");
    WriteOut();
    PollStatus("OS;", 4, "the operator's ENTER");
    if (s.reply_count == 0) return;   // given up: nobody to ask for the point
    Emit("OD;");
    WriteOut();
    std::int32_t status = 0;
    HPREPL(status);
}

void HPCMD() {
    State& s = S();
    const std::int32_t* b = VxBuffer();
    // b[0] counts the words after it; the limit keeps b[words] inside the buffer whatever the
    // count says.
    const std::int32_t words = std::min(b[0], kVxBufferWords - 1);
    if (words < 1) return;
    const auto w = static_cast<std::uint32_t>(b[1]);
    // Opcode in the lowest four bits, sub in the next four, the value above them: 0x318 is opcode
    // 8, sub 1, value 3, which selects line type 3.
    const auto opcode = static_cast<std::int32_t>(w & 15);
    const auto sub = static_cast<std::int32_t>((w >> 4) & 15);
    const auto value8 = static_cast<std::int32_t>(w >> 8);
    const auto value4 = static_cast<std::int32_t>(w >> 4);
    // The operand words a command needs after the command word; a shorter buffer is ignored.
    auto has = [words](std::int32_t operands) { return words >= 1 + operands; };
    switch (opcode) {
        case 4:
            if (sub == 6 && has(1)) {
                MarkerSize(Real(b, 2));
            } else if (sub == 7 && has(2)) {
                if (s.model >= 7550) s.width_factor = Real(b, 2);
                s.height_factor = Real(b, 3);
            } else if ((sub == 8 || sub == 9) && has(4)) {
                s.target = {Real(b, 2), Real(b, 3), Real(b, 4), Real(b, 5)};
                // A new target alone leaves the current scale in use. A source command, the start
                // of a picture or a page set-up on the larger models brings it in.
                s.scale_valid = false;
            } else if ((sub == 10 || sub == 11) && has(4)) {
                s.source = {Real(b, 2), Real(b, 3), Real(b, 4), Real(b, 5)};
                HPSCAL();
                s.scale_valid = true;
            }
            return;
        case 5:
            if (sub < 12 && has(2)) Point(sub, Real(b, 2), Real(b, 3));
            return;
        case 7:
            // The count may be at most twice the operand words: 5 needs three of them.
            if (sub == 1 && value8 <= 2 * (words - 1)) HPLABL(b + 2, value8);
            return;
        case 8:
            switch (sub) {
                case 0: HPMARK(value8); return;
                case 1: s.line_type = value8; return;
                case 4:
                    if (value8 <= 254) s.sheet_request = s.pending_change = true;
                    return;
                case 8:
                case 9: Arc(value8); return;
                case 12: s.charset = value8 >= 1 && value8 <= 11 ? value8 : 1; return;
                default: return;
            }
        case 10: Picture(value4); return;
        case 11:
            if (sub == 0 && has(1)) SelectPen(b[2]);
            return;
        case 12:
            if (sub == 3) PatternScale(value8);
            return;
        default: return;
    }
}

}  // namespace hp_detail

using namespace hp_detail;

// Mode 1 writes an absolute pair, mode 2 opens a relative list and mode 0 extends it. From 100,200
// in mode 2 with the pen unchanged, 150,180 writes PR50,-20 and then 160,180 writes ,10,0. Any
// other instruction in between must therefore reset the mode.
void HPPAIR(std::int32_t x, std::int32_t y, std::int32_t pen_down) {
    State& s = S();
    if (s.pen_down > pen_down) Emit("PU");
    else if (s.pen_down < pen_down) Emit("PD");
    s.pen_down = pen_down;
    // Coordinates are held to eight digits: a difference fits a word.
    auto delta = [](std::int32_t a, std::int32_t b) {
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{a} - b, -99999999, 99999999));
    };
    if (s.mode == 1) {
        Emit("PA");
        HPINT(x);
        Emit(",");
        HPINT(y);
        s.mode = 2;
    } else {
        Emit(s.mode == 2 ? "PR" : ",");
        // Differences are taken between truncated positions as sent, so the truncation errors do
        // not add up along a list.
        HPINT(delta(x, s.emit_x));
        Emit(",");
        HPINT(delta(y, s.emit_y));
        s.mode = 0;
    }
    s.emit_x = x;
    s.emit_y = y;
}

}  // namespace quillane
