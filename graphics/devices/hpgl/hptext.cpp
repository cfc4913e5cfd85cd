// graphics/devices/hpgl/hptext.cpp: labels and markers of the pen-plotter driver: "LB" labels
// with their character set "CS", size "SI", direction "DI", extra space "ES" and slant "SL",
// each written only when it changes, with the national translation of HP sets 2 to 4; markers
// as centred letters of the alternate set (models from 7550 on) or as stroke figures.
#include <algorithm>
#include <cmath>

#include "graphics/devices/hpgl/hp_shared.h"
#include "graphics/devices/hpgl/hp_state.h"
#include "graphics/devices/hpgl/hpgl.h"

namespace quillane::hp_detail {

namespace {

using hp_shared::Units;

// The eleven characters a national row replaces, and their codes in each row (a second code 0:
// none).
constexpr std::int32_t kReplaced[11] = {39, 64, 91, 92, 93, 94, 96, 123, 124, 125, 126};
constexpr std::int32_t kNational[8][11][2] = {
    {{39, 0}, {64, 0}, {92, 0}, {91, 0}, {65, 124}, {32, 0}, {96, 0}, {94, 0}, {93, 0},
     {97, 126}, {32, 0}},
    {{39, 0}, {64, 0}, {65, 123}, {79, 123}, {65, 124}, {32, 0}, {96, 0}, {97, 125}, {111, 125},
     {97, 126}, {32, 0}},
    {{126, 0}, {64, 0}, {65, 123}, {79, 123}, {85, 123}, {32, 94}, {32, 96}, {97, 125},
     {111, 125}, {117, 125}, {32, 0}},
    {{126, 0}, {97, 96}, {32, 124}, {92, 0}, {32, 0}, {32, 94}, {32, 96}, {101, 39}, {117, 96},
     {101, 96}, {32, 125}},
    {{126, 0}, {64, 0}, {32, 124}, {92, 0}, {101, 39}, {32, 94}, {117, 96}, {97, 96}, {111, 96},
     {101, 96}, {105, 96}},
    {{32, 39}, {64, 0}, {92, 0}, {78, 124}, {35, 0}, {32, 94}, {96, 0}, {32, 0}, {110, 126},
     {99, 0}, {32, 126}},
    {{32, 39}, {64, 0}, {65, 124}, {67, 0}, {79, 124}, {32, 94}, {96, 0}, {97, 126}, {99, 0},
     {111, 126}, {32, 0}},
    {{126, 0}, {69, 0}, {65, 123}, {79, 123}, {65, 124}, {85, 123}, {101, 39}, {97, 125},
     {111, 125}, {97, 124}, {117, 125}},
};
// The national row (1 to 8) of each character set index 1 to 11; 0: none.
constexpr std::int32_t kRow[12] = {0, 0, 1, 2, 3, 4, 0, 5, 6, 7, 2, 8};

constexpr char kMarkerLetters[] = "OCHDEAFBLGIJKNM";

// Writes the instruction with a and b when either differs from the last written by more than
// the tolerance, and remembers both.
void Pair(std::string_view name, float a, float b, float tolerance, float& last_a, float& last_b) {
    if (std::fabs(a - last_a) <= tolerance && std::fabs(b - last_b) <= tolerance) return;
    last_a = a;
    last_b = b;
    Emit(name);
    HPREAL(a);
    Emit(",");
    HPREAL(b);
}

void Character(std::int32_t c, bool translate, std::int32_t index) {
    if (!translate) {
        Emit(c);
        return;
    }
    if (c == '#' && (index == 8 || index == 9)) {
        Emit(' ');
        return;
    }
    if (c == '_') {
        Emit2(' ', '_');
        return;
    }
    const std::int32_t row = kRow[index];
    for (int k = 0; k < 11 && row > 0; ++k) {
        if (kReplaced[k] != c) continue;
        const auto& codes = kNational[row - 1][k];
        if (codes[1] == 0) Emit(codes[0]);
        else Emit2(codes[0], codes[1]);
        return;
    }
    Emit(c);
}

}  // namespace

void HPLABL(const std::int32_t* words, std::int32_t n) {
    State& s = S();
    if (!s.on) HPONOF(1);
    if (s.pending_change) HPNEWP();
    const std::int32_t index = s.charset >= 1 && s.charset <= 11 ? s.charset : 1;
    const std::int32_t g = s.charsets[static_cast<std::size_t>(index)];
    if (g != s.last_charset) {
        s.last_charset = g;
        Emit("CS");
        HPINT(g);
    }
    if (s.pending_move == 2) HPPAIR(s.last_ix, s.last_iy, 0);
    if (s.pen_down != 0) {
        Emit("PU");
        s.pen_down = 0;
    }
    const float bx = s.arc1_x - s.last_x, by = s.arc1_y - s.last_y;
    const float ux = s.arc2_x - s.last_x, uy = s.arc2_y - s.last_y;
    const float d = std::sqrt(bx * bx + by * by);
    // A baseline shorter than a plotter unit, or no characters (the width divides by their
    // number), writes no label.
    if (d >= 1.0f && n > 0) {
        const float e = bx * uy - by * ux;
        if (s.model >= 7550 && s.alternate) {
            Emit("SS");
            s.alternate = false;
        }
        const float h = std::fabs(e / d) * s.height_factor / 400.0f;
        const float w = s.width_factor * d / static_cast<float>(n) / 400.0f;
        Pair("SI", w, h, 0.01f, s.last_si_w, s.last_si_h);
        const float r = std::max(std::fabs(bx), std::fabs(by));
        const float dx = r > 127.0f ? bx * 127.0f / r : bx;
        const float dy = r > 127.0f ? by * 127.0f / r : by;
        Pair("DI", dx, dy, 1.0f, s.last_di_run, s.last_di_rise);
        // The extra space divides by the factors: none while a factor is 0.
        if (s.model >= 7550 && s.width_factor != 0.0f && s.height_factor != 0.0f) {
            const float es = 2.0f / (3.0f * s.width_factor) - 1.0f;
            const float el = 1.0f / (2.0f * s.height_factor) - 1.0f;
            if (es != s.last_es || el != s.last_el) {
                s.last_es = es;
                s.last_el = el;
                Emit("ES");
                HPREAL(es);
                Emit(",");
                HPREAL(el);
            }
        }
        // An up vector along the baseline has no slant.
        if (e != 0.0f) {
            const float sl = (bx * ux + by * uy) / e;
            if (sl != s.last_sl) {
                s.last_sl = sl;
                Emit("SL");
                if (std::fabs(sl) >= 0.01f) HPREAL(sl);
            }
        }
        if (s.count + n + 6 >= kCapacity && s.count > 0) WriteOut();
        Emit("LB");
        const bool translate = g >= 2 && g <= 4;
        for (std::int32_t i = 0; i < n; ++i) {
            const std::int32_t word = words[i / 2];
            std::int32_t c = i % 2 == 0 ? (word >> 8) & 127 : word & 127;
            // The terminator inside the text would end the label early.
            if (c == kBel) c = ' ';
            Character(c, translate, index);
        }
        Emit(kBel);
    }
    s.pending_move = 1;
    s.mode = 1;
    s.last_x = s.arc1_x;
    s.last_y = s.arc1_y;
    s.last_ix = Units(s.arc1_x);
    s.last_iy = Units(s.arc1_y);
}

void HPMARK(std::int32_t type) {
    State& s = S();
    if (s.model > 7475) {
        if (s.pending_move > 0) HPPAIR(s.last_ix, s.last_iy, 0);
        const std::int32_t v = type >= 0 && type <= 14 ? type : 0;
        if (!s.alternate) {
            Emit("SA");
            s.alternate = true;
        }
        const float w = s.marker_size, h = 5.0f * w / 3.75f;
        Pair("SI", w, h, 0.01f, s.last_si_w, s.last_si_h);
        if (s.last_di_rise != 0.0f) {
            s.last_di_run = 20.0f;
            s.last_di_rise = 0.0f;
            Emit("DI");
            HPREAL(20.0f);
            Emit(",");
            HPREAL(0.0f);
        }
        if (s.last_sl != 0.0f) {
            Emit("SL");
            s.last_sl = 0.0f;
        }
        Emit("LB");
        Emit(kMarkerLetters[v]);
        Emit(kBel);
        s.mode = 1;
        s.pending_move = 2;
        return;
    }
    const std::int32_t size = Units(s.marker_size), half = size / 2, step = size / 4;
    const std::int32_t x = s.last_ix, y = s.last_iy;
    const std::int32_t saved = s.line_type;
    s.line_type = 1;
    if (s.last_line_type != 1) WriteLineType(1);
    auto stroke = [&](std::int32_t gx, std::int32_t gy, bool down) {
        HPPAIR(x - half + step * gx, y - half + step * gy, down ? 1 : 0);
    };
    if (type == 8) {
        hp_shared::MarkerStrokes(3, stroke);
        hp_shared::MarkerStrokes(4, stroke);
    } else {
        hp_shared::MarkerStrokes(type >= 0 && type <= 7 ? type : 0, stroke);
    }
    s.line_type = saved;
    s.pending_move = 2;
}

}  // namespace quillane::hp_detail
