// graphics/devices/hpgl/h2text.cpp: hardware text of the HP-GL/2 driver: one label with its
// font ("SD" ... "SS"), size "SI", direction "DI", extra space "ES" and slant "SL", each
// written only when it changes, then "LB", the characters and the terminator.
#include <algorithm>
#include <cmath>

#include "graphics/devices/hpgl/h2_state.h"
#include "graphics/devices/hpgl/hpgl.h"

namespace quillane::h2_detail {

namespace {

// Symbol-set values of the national character sets 1 to 8 (index 0 unused).
constexpr std::int32_t kSymbolSet[9] = {0, 21, 4, 19, 39, 38, 37, 9, 83};

struct Font {
    std::int32_t spacing, posture, weight, typeface;
};
constexpr Font kFonts[8] = {{1, 0, 0, 48}, {1, 0, 0, 52}, {1, 0, 0, 5},   {1, 1, 0, 5},
                            {1, 0, 3, 52}, {1, 0, 0, 101}, {1, 0, 3, 5}, {0, 0, 0, 3}};

void SelectFont() {
    State& s = S();
    // Character sets outside 1-8 are written as ASCII.
    const std::int32_t set = kSymbolSet[(s.charset >= 1 && s.charset <= 8) ? s.charset : 1];
    const Font& f = kFonts[(s.font >= 0 && s.font <= 7) ? s.font : 0];
    const std::array<std::int32_t, 4> values{set, f.typeface, f.weight, f.posture};
    if (values == s.last_font) return;
    s.last_font = values;
    Emit("SD1,");
    H2INT(set);
    Emit(",2,");
    H2INT(f.spacing);
    Emit(",5,");
    H2INT(f.posture);
    Emit(",6,");
    H2INT(f.weight);
    Emit(",7,");
    H2INT(f.typeface);
    Emit("SS");
}

// Writes the instruction with a and b when either differs from the last written by more than
// the tolerance, and remembers both.
void Pair(std::string_view name, float a, float b, float tolerance, float& last_a, float& last_b) {
    if (std::fabs(a - last_a) <= tolerance && std::fabs(b - last_b) <= tolerance) return;
    last_a = a;
    last_b = b;
    Emit(name);
    H2REAL(a);
    Emit(",");
    H2REAL(b);
}

}  // namespace

void H2PRIM(const std::int32_t* words, std::int32_t n) {
    State& s = S();
    if (s.attr_changed) H2TERM();
    ClosePe();
    if (s.move_state >= 2) {
        s.absolute_next = true;
        H2PAIR(s.last_ix, s.last_iy, false);
    }
    SelectFont();
    const float tx = s.arc1_x - s.last_x, ty = s.arc1_y - s.last_y;
    const float ax = s.arc2_x - s.last_x, ay = s.arc2_y - s.last_y;
    const float v = std::sqrt(tx * tx + ty * ty);
    // A baseline shorter than a plotter unit, or no characters, writes no label.
    if (v >= 1.0f && n > 0) {
        const float fw = s.char_fw, fh = s.char_fh;
        const float cross = tx * ay - ty * ax;
        const float height = std::fabs(cross / v) * fh / 400.0f;
        const float width = fw * (v / static_cast<float>(n)) / 400.0f;
        Pair("SI", width, height, 0.0005f, s.last_si_w, s.last_si_h);
        const float d = std::max(std::fabs(tx), std::fabs(ty));
        const float run = d > 127.0f ? tx * 127.0f / d : tx;
        const float rise = d > 127.0f ? ty * 127.0f / d : ty;
        Pair("DI", run, rise, 1.0f, s.last_di_run, s.last_di_rise);
        if (fw != 0.0f) {
            const float e = (0.7f - fw) / fw;
            if (std::fabs(e - s.last_es) > 0.0005f) {
                s.last_es = e;
                Emit("ES");
                H2REAL(e);
            }
        }
        // An up vector along the baseline has no slant.
        if (cross != 0.0f) {
            const float g = (tx * ax + ty * ay) / cross;
            if (g != s.last_sl) {
                s.last_sl = g;
                Emit("SL");
                if (std::fabs(g) >= 0.01f) H2REAL(g);
            }
        }
        if (s.count + n + 6 >= kCapacity && s.count > 0) WriteOut();
        Emit("LB");
        for (std::int32_t i = 0; i < n; ++i) {
            const std::int32_t word = words[i / 2];
            std::int32_t code = i % 2 == 0 ? (word >> 8) & 127 : word & 127;
            // The terminator inside the text would end the label early.
            if (code == kTerminator) code = ' ';
            Emit(code);
        }
        Emit(kTerminator);
    }
    s.move_state = 1;
    s.absolute_next = true;
    s.last_x = s.arc1_x;
    s.last_y = s.arc1_y;
    s.last_ix = Units(s.arc1_x);
    s.last_iy = Units(s.arc1_y);
}

}  // namespace quillane::h2_detail
