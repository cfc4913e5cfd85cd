// graphics/vecdrv/postscript/psdrv.cpp: the PostScript driver's frame: entry, open and page
// set-up, describe, status, flush, the output buffer and number writers, and the command
// interpretation with the transformation, attributes and colours.
#include "graphics/vecdrv/postscript/psdrv.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "graphics/core/voxa.h"
#include "graphics/vecdrv/postscript/ps_state.h"
#include "graphics/vecdrv/postscript/vdwrite.h"

namespace quillane {

namespace ps_detail {

// Holds the driver's one state, built on first use and shared by the command, text and writer
// code, so a single device can be open at a time. Open sets its fields again at each opening.
State& S() {
    static State state;
    return state;
}

namespace {


constexpr std::int32_t kInitialColours[16][3] = {
    {255, 255, 255}, {0, 0, 0},     {255, 0, 0},    {0, 255, 0},    {0, 0, 255},  {0, 255, 255},
    {255, 0, 255},   {255, 255, 0}, {219, 147, 112}, {35, 107, 142}, {255, 127, 0},
    {219, 112, 219}, {204, 127, 50}, {204, 50, 50},  {142, 35, 107}, {165, 42, 42}};

// The device description: 24 words, kept for the program's life; the describe completes it.
std::array<std::int32_t, 24>& Description() {
    static std::array<std::int32_t, 24> words{0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1,
                                              33, 8, 1, 3, 1, 7, 1, 2, 5, 0, 1, 0};
    return words;
}
std::array<float, 6> description_reals{};

std::int32_t Clamp255(std::int32_t v) { return std::clamp(v, 0, 255); }

// Clamps each channel, then packs the entry in the form that the colour option calls for: RGB
// bytes in colour, otherwise a weighted grey from 0 to 25500. Grey for 219, 147, 112 is 6570 +
// 8673 + 1232 = 16475, written as 0.646. Entries are not converted later, so the colour flag must
// be set before the table is filled.
std::int32_t TableEntry(std::int32_t r, std::int32_t g, std::int32_t b) {
    r = Clamp255(r);
    g = Clamp255(g);
    b = Clamp255(b);
    if (S().colour) return (r << 16) | (g << 8) | b;
    return 30 * r + 59 * g + 11 * b;
}

// Derives scale and offset per axis so that the source centre (elements 1 and 3) lands on the
// target centre, with elements 0 and 2 as the extents. With units 2312, target 1 and 0.5, and
// source 2312 and 1156, sx is 1 and ox is 1156 - 1156 = 0. A zero source extent leaves the earlier
// mapping and its flag untouched.
void RecomputeMapping() {
    State& s = S();
    if (s.source[0] == 0.0f || s.source[2] == 0.0f) return;   // no usable source box
    s.sx = s.target[0] / s.source[0] * s.units;
    s.sy = s.target[2] / s.source[2] * s.units;
    s.ox = s.target[1] * s.units - s.source[1] * s.sx;
    s.oy = s.target[3] * s.units - s.source[3] * s.sy;
    s.mapping_valid = true;
}

float Real(const std::int32_t* buffer, int word) { return VxWordReal(buffer[word]); }

// The order matters: the colour flag precedes the table, paper and margins precede units, and
// units precede the mapping and the empty box. The prolog and first page come last, once the state
// they are written from is complete.
void Open() {
    State& s = S();
    VxControlArea& c = VxControl();
    // Control-area word k (k >= 2) is param[k - 1]; word 1 is the status word.
    auto option = [&c](int k) { return c.param[5 + k]; };
    const std::int32_t variant = c.driver_status % 128;
    const std::int32_t word1 = option(1);
    s.no_output = word1 < 0;
    s.write_failed = false;
    // Option word 1 below 2 selects descriptor 1, and a larger variant from the status word takes
    // precedence. Negative values also give 1 here, but no_output then keeps WriteOut from using
    // it.
    s.fd = std::max(word1 < 2 ? 1 : word1, variant);
    // These three results sit just below option word 1, which is param[6], so storing them
    // overwrites no option still to be read.
    c.param[3] = 0;
    c.param[4] = 0;
    c.param[5] = 683;

    s.showpage = option(2) != 1;
    s.colour = option(3) == 1;
    std::int32_t paper = option(4);
    if (paper > 3 || paper < 0) paper = 0;
    s.landscape = paper == 0 || paper == 2;
    // Without showpage the picture is meant for embedding, so a landscape page is left upright
    // instead of being turned on the sheet.
    s.upright = s.landscape && !s.showpage;
    // Size of one output dot in units of 1/300 inch: a resolution of 600 gives 0.5, and the
    // default of 2 matches 150 dots per inch.
    s.dot = option(5) > 0 ? 300.0f / static_cast<float>(option(5)) : 2.0f;

    s.table.fill(0);
    for (int i = 0; i < 16; ++i)
        s.table[i] = TableEntry(kInitialColours[i][0], kInitialColours[i][1], kInitialColours[i][2]);
    // Grey has 24 pattern shapes, numbered 128 to 151. Colour repeats the shapes for 28 colour
    // pairs, hence 672, and pair 3 with shape 5 is 128 + 24 * 3 + 5.
    s.predefined_count = s.colour ? 672 : 24;

    // Converts millimetres to the nearest point, so 10 mm becomes 28 and 15 mm becomes 43. The cap
    // keeps the cast and the margin arithmetic below within 32 bits.
    auto round_mm = [](std::int32_t mm) {
        return static_cast<std::int32_t>(std::min(static_cast<double>(mm) / 25.4 * 72.0 + 0.5, 1e8));
    };
    s.margin_a = option(8) >= 1 ? round_mm(option(8)) : 20;
    s.margin_b = option(9) >= 1 ? round_mm(option(9)) : 25;
    double w = 297, h = 210;
    // A custom size needs both sides positive. It replaces only the dimensions; the paper option
    // still decides the orientation.
    if (option(6) > 0 && option(7) > 0) {
        w = option(6);
        h = option(7);
    } else if (paper == 1) {
        w = 210, h = 297;
    } else if (paper == 2) {
        w = 420, h = 297;
    } else if (paper == 3) {
        w = 297, h = 420;
    }
    const auto W = static_cast<std::int32_t>(std::min(w / 25.4 * 72.0, 1e8));
    const auto H = static_cast<std::int32_t>(std::min(h / 25.4 * 72.0, 1e8));
    // The margins change axes with the orientation. A4 is 841 by 595 points, giving 791 by 555 in
    // landscape and 555 by 791 in portrait with the default margins of 20 and 25.
    if (s.landscape) {
        s.draw_w = W - 2 * s.margin_b;
        s.draw_h = H - 2 * s.margin_a;
    } else {
        s.draw_w = W - 2 * s.margin_a;
        s.draw_h = H - 2 * s.margin_b;
    }
    // Margins wider than the paper leave no drawing area: keep one point so that the
    // description stays finite.
    s.draw_w = std::max(s.draw_w, 1);
    s.draw_h = std::max(s.draw_h, 1);
    const float m = static_cast<float>(std::min(s.draw_w, s.draw_h));
    s.aspect_x = static_cast<float>(s.draw_w) / m;
    s.aspect_y = static_cast<float>(s.draw_h) / m;
    // The shorter side in 1/300 inch, truncated: 555 points give 2312. Both axes are scaled by
    // this one number, and the aspect values carry the excess of the longer side.
    s.units = std::trunc(m / 72.0f * 300.0f);
    description_reals = {s.aspect_x, s.aspect_y, 10000.0f, s.units / 300.0f * 0.0254f,
                         s.dot / (0.1f + s.units), 5.0f};

    s.target = {1.0f, 0.5f, 1.0f, 0.5f};
    s.source = {1.0f, 0.5f, 1.0f, 0.5f};
    RecomputeMapping();
    s.scale_req = 1.0f;
    s.default_width = 1.5f;
    s.cap = 0;
    s.join = 0;
    s.miter = 2.613f;
    s.charset = 2;
    s.px.clear();
    s.py.clear();
    s.pen = 0;
    s.fill_style = 0;
    // With output disabled no write is ever tried, so the failure is made pending here for the
    // next status request to report.
    s.pending = s.no_output ? kWriteFailed : 0;
    // The box starts inverted, elements 0 and 2 far above 1 and 3, so that it holds no area until
    // something is drawn.
    s.box[0] = s.box[2] = 10.0f * s.units;
    s.box[1] = s.box[3] = 0.0f;
    s.out.clear();
    s.line_length = 0;
    s.arc_open = s.image_path_open = s.image_open = false;
    s.trailer_written = false;
    s.page = 0;
    for (auto& p : s.patterns) p = UserPattern{};
    PSPROL();
    PSPAGE(-1);
}

void Describe() {
    VxControlArea& c = VxControl();
    std::int32_t* buffer = VxBuffer();
    auto& words = Description();
    words[13] = 20;
    words[17] = 255;
    if (S().colour) words[16] = 0;
    // For this request the status word carries the number of words wanted. Clamping it to 24
    // leaves the rest of a longer answer area as the caller had it; the count of reals in param[2]
    // is limited to 6 likewise.
    const std::int32_t n = std::clamp(c.driver_status, 0, 24);
    for (int i = 0; i < n; ++i) buffer[1 + i] = words[static_cast<std::size_t>(i)];
    const std::int32_t r = std::clamp(c.param[2], 0, 6);
    for (int i = 0; i < r; ++i)
        buffer[kVxRealAnswer + i] = VxRealWord(description_reals[static_cast<std::size_t>(i)]);
}

void Flush() {
    EndPath();
    // Pen state 2 stops PSTEXT from continuing at the end of an earlier text, so the next text
    // gets its own position.
    S().pen = 2;
    WriteOut();
}

// An index outside 0 to 255 selects entry 1. The pending path is ended before the attribute is
// written, because PostScript strokes with the colour in force at the stroke; the other attribute
// changes keep the same order.
void SelectColour(std::int32_t index) {
    State& s = S();
    s.colour_req = (index >= 256 || index < 0) ? 1 : index;
    if (s.colour_req != s.colour_eff) {
        EndPath();
        PSATTR(1);
    }
}

void DefineColours(const std::int32_t* b, std::int32_t words) {
    State& s = S();
    const std::int32_t first = b[2];
    if (first > 255 || first < 0) return;
    // The count includes the command word and the first index, and an incomplete triple is
    // dropped. Nine values from index 254 give three triples, of which only 254 and 255 are
    // stored.
    const std::int32_t triples = (words - 2) / 3;
    if (triples <= 0) return;
    const std::int32_t last = std::min(first + triples - 1, 255);
    for (std::int32_t i = first; i <= last; ++i) {
        const std::int32_t* t = b + 3 + 3 * (i - first);
        s.table[static_cast<std::size_t>(i)] = TableEntry(t[0], t[1], t[2]);
    }
    if (s.colour_eff >= first && s.colour_eff <= last) {
        // The index in effect is unchanged although its colour is new, so a comparison of indices
        // would see no difference. No entry has index -1, which marks the colour as unknown.
        s.colour_eff = -1;
        EndPath();
        PSATTR(1);
        WriteOutPoint();
    }
    for (auto& p : s.patterns) p.in_file = false;
}

void PictureStart() {
    State& s = S();
    // Catches a target box that was set without a source box after it, since the target command
    // only clears the flag.
    if (!s.mapping_valid) RecomputeMapping();
    s.type_req = 1;
    s.width_req = s.default_width;
    s.scale_req = 1.0f;
    s.colour_req = 1;
    // Ends the path only if an attribute really changes. The line type scale needs no test, as
    // type 1 does not use it.
    if (s.colour_eff != 1 || s.type_eff != 1 || s.width_eff != s.width_req) EndPath();
    if (s.colour_eff != 1) PSATTR(1);
    if (s.type_eff != 1) PSATTR(2);
    if (s.width_eff != s.width_req) PSATTR(3);
    s.path_state = -1;
    s.path_length = 0;
}

// Values below 128 scale the default width down, with a floor of 0.01; from 128 the width rises
// linearly to 12 at 255. With a default of 1.5, 127 gives about 1.49.
void LineWidth(std::int32_t v) {
    State& s = S();
    float width;
    if (v < 128)
        width = std::max(s.default_width * static_cast<float>(v) / 128.0f, 0.01f);
    else
        width = s.default_width + static_cast<float>(v - 128) * (12.0f - s.default_width) / 127.0f;
    s.width_req = width;
    // Changes of 0.1 or less are remembered as requested but not written, which saves breaking the
    // path: 1.43 after 1.5 writes nothing.
    if (std::fabs(width - s.width_eff) > 0.1f) {
        EndPath();
        PSATTR(3);
    }
}

// Operand words each command needs after the command word; a shorter buffer is ignored.
bool Has(const std::int32_t* b, std::int32_t operands) { return b[0] >= 1 + operands; }

void Command() {
    State& s = S();
    const std::int32_t* b = VxBuffer();
    if (b[0] < 1) return;
    // The declared length may exceed the buffer, so handlers that take a variable number of
    // operands must use this limited count and not b[0].
    const std::int32_t words = std::min(b[0], kVxBufferWords - 1);
    const std::int32_t w = b[1];
    // The low four bits are the opcode, the next four the subtype, and the rest the value: 65320
    // is opcode 8, subtype 2, value 255. Adding the modulus keeps both fields non-negative for a
    // negative word.
    const std::int32_t opcode = ((w % 16) + 16) % 16;
    const std::int32_t sub = ((w % 256) + 256) % 256 / 16;
    const std::int32_t value = w / 256;
    switch (opcode) {
        case 4:
            if (sub == 4 && Has(b, 1)) {
                s.align = Real(b, 2);
            } else if (sub == 6 && Has(b, 1)) {
                // Half the requested fraction of the drawing side: 0.01 at 2312 units gives 11.56.
                // Results below 3 units fall back to 14.7.
                s.marker_size = 0.5f * Real(b, 2) * s.units;
                if (s.marker_size < 3.0f) s.marker_size = 14.7f;
            } else if (sub == 7 && Has(b, 2)) {
                s.char_w = Real(b, 2);
                s.char_h = Real(b, 3);
            } else if ((sub == 8 || sub == 9) && Has(b, 4)) {
                s.target = {Real(b, 2), Real(b, 3), Real(b, 4), Real(b, 5)};
                s.mapping_valid = false;
            } else if ((sub == 10 || sub == 11) && Has(b, 4)) {
                s.source = {Real(b, 2), Real(b, 3), Real(b, 4), Real(b, 5)};
                RecomputeMapping();
            }
            return;
        case 5:
            if (Has(b, 2)) Point(sub, Real(b, 2), Real(b, 3));
            return;
        case 7:
            if (sub == 1) {
                // Two characters a word, the first in bits 8-15; a count beyond the words
                // present takes the characters present.
                const std::int32_t count = std::min(value, 2 * (words - 1));
                std::string text;
                for (std::int32_t i = 0; i < count; ++i) {
                    const std::int32_t word = b[2 + i / 2];
                    text += static_cast<char>(i % 2 == 0 ? (word >> 8) & 255 : word & 255);
                }
                // Called for an empty string too, because PSTEXT still moves the current point to
                // the end of the baseline.
                PSTEXT(text);
            }
            return;
        case 8:
            switch (sub) {
                case 0: Marker(value); return;
                case 1: {
                    s.type_req = (value > 9 || value < 1) ? 1 : value;
                    if (s.type_req != s.type_eff) {
                        EndPath();
                        PSATTR(2);
                    }
                    return;
                }
                case 2: LineWidth(value); return;
                case 4: PSPAGE(value); return;
                case 8:
                case 9: PSARC(value); return;
                case 11: FillCommand(value); return;
                case 12: s.charset = std::clamp(value, 0, 11); return;
                case 13: s.font = (value > 19 || value < 0) ? 0 : value; return;
                default: return;
            }
        case 10:
            // Anything above the opcode bits starts a picture; the bare opcode ends one by
            // finishing its path.
            if ((w >> 4) > 0) {
                PictureStart();
            } else {
                EndPath();
                WriteOutPoint();
            }
            return;
        case 11:
            switch (sub) {
                case 0:
                    if (Has(b, 1)) SelectColour(b[2]);
                    return;
                case 1:
                    if (Has(b, 1)) DefineColours(b, words);
                    return;
                case 2:
                    if (Has(b, 3)) DefinePattern(b, words);
                    return;
                case 4:
                    if (Has(b, 6)) ImageHeader(b + 2);
                    return;
                case 5: ImageEnd(); return;
                case 6:
                    if (words >= 3) PSIMAG(b[2], b[3], b + 4, words - 3);
                    return;
                default: return;
            }
        case 12:
            if (sub == 1) {
                s.fill_ext = w / 1024;
            } else if (sub == 2) {
                const float f = static_cast<float>(value) / 10.0f;
                // The factor comes in tenths, so 10 restores the default width. Zero becomes a
                // thin line, and the comparison is exact, unlike in LineWidth.
                s.width_req = f == 0.0f ? 0.01f : s.default_width * f;
                if (s.width_req != s.width_eff) {
                    EndPath();
                    PSATTR(3);
                }
            } else if (sub == 3) {
                s.scale_req = value == 0 ? 1.0f : static_cast<float>(value) / 10.0f;
                // Types 1 and 2 do not depend on the scale, so for them it is only stored.
                if (s.scale_req != s.scale_eff && s.type_req > 2) {
                    EndPath();
                    PSATTR(2);
                }
            }
            return;
        default: return;
    }
}

}  // namespace

void Put(char c) {
    State& s = S();
    s.out.push_back(static_cast<unsigned char>(c));
    if (c == '\n')
        s.line_length = 0;
    else
        ++s.line_length;
}

void NewLine() {
    if (S().line_length > 0) Put('\n');
}

// The buffer is emptied even when the write fails, so it cannot grow without bound. Only the first
// failure after an open becomes pending. The line length is kept, since the current line may
// continue in the next batch.
void WriteOut() {
    State& s = S();
    if (s.out.empty()) return;
    if (!s.no_output && !VdWriteWords(s.fd, s.out.data(), static_cast<std::int32_t>(s.out.size())) &&
        !s.write_failed) {
        s.write_failed = true;
        s.pending = kWriteFailed;
    }
    s.out.clear();
}

// Descriptor 1 gets its output at the end of each picture; others wait for a full buffer or a
// flush.
void WriteOutPoint() {
    if (S().fd == 1) WriteOut();
}

void CheckFull() {
    if (S().out.size() >= kHeldCharacters) WriteOut();
}

}  // namespace ps_detail

using namespace ps_detail;

void PSLIT(std::string_view text) {
    for (char c : text) {
        if (c == '^')
            NewLine();
        else
            Put(c);
    }
    CheckFull();
}

void PSINT(std::int32_t value) {
    // Widened so that the smallest 32-bit value can be negated: its last six digits give -483648.
    const std::int64_t v = value;
    if (v < 0) Put('-');
    const std::int64_t low = (v < 0 ? -v : v) % 1000000;
    const std::string digits = std::to_string(low);
    for (char c : digits) Put(c);
    Put(' ');
    CheckFull();
}

// Adds half of the last decimal and then cuts digits off: 0.96 with one decimal becomes 1.01 and
// prints as 1. The sign comes from the original value, so -0.02 prints as -0.
void PSREAL(float value, std::int32_t decimals) {
    decimals = std::clamp(decimals, 1, 3);
    const float half = decimals == 1 ? 0.05f : decimals == 2 ? 0.005f : 0.0005f;
    float t = std::fabs(value) + half;
    // NaN and infinity have no PostScript number form, so they are written as zero.
    if (!std::isfinite(t)) t = half;
    if (value < 0) Put('-');
    const double whole = std::floor(static_cast<double>(t));
    // The remainder is taken in floating point before the cast, because a large float would not
    // fit the integer.
    const auto low = static_cast<std::int64_t>(std::fmod(whole, 1000000.0));
    for (char c : std::to_string(low)) Put(c);
    float frac = t - static_cast<float>(whole);
    char digits[3];
    int kept = 0;
    for (int i = 0; i < decimals; ++i) {
        frac *= 10.0f;
        int d = static_cast<int>(frac);
        d = std::clamp(d, 0, 9);
        frac -= static_cast<float>(d);
        digits[i] = static_cast<char>('0' + d);
        // Remembers the last non-zero digit, so 0.100 is cut to 0.1 while the inner zero of 0.04
        // stays.
        if (d != 0) kept = i + 1;
    }
    if (kept > 0) {
        Put('.');
        for (int i = 0; i < kept; ++i) Put(digits[i]);
    }
    Put(' ');
    CheckFull();
}

// The view refers to a static copy, which the next call overwrites.
std::string_view PsPendingForTests() {
    static std::string text;
    text.assign(S().out.begin(), S().out.end());
    return text;
}
void PsClearPendingForTests() {
    S().out.clear();
    S().line_length = 0;
}

void PSDRV(std::int32_t& operation) {
    if (operation == 2) {
        Command();
        return;
    }
    if (operation != 4) return;
    VxControlArea& c = VxControl();
    switch (((c.control_word % 64) + 64) % 64) {
        case 0: Open(); return;
        case 1: Describe(); return;
        case 3:
            c.driver_status = S().pending;
            S().pending = 0;
            return;
        case 7: Flush(); return;
        case 9: PSESC(); return;
        default: return;
    }
}

void VdInstallPostScript() { VxInstallDriver(kPsDriverNumber, PSDRV); }

}  // namespace quillane
