// graphics/core/text.cpp: text attributes, the parsing of a text with its escape commands, the
// layout of its lines, stroked text (font 0 and the software fonts 1 to 7), text sent to the
// device as character codes with its geometry, and the measuring of texts.
//
// A text is taken in pieces of at most 80 codes; a piece ends at a line command, at the end of
// the text or when it is full, so a text of any length is drawn whole.
#include <cmath>
#include <cstdlib>
#include <vector>

#include "graphics/core/core_state.h"
#include "graphics/font/font.h"

namespace quillane {

using voxa_detail::Core;

namespace {

// Draws and measures character strings. A Parser hands out one piece at a time; TXTWRK passes each
// piece to SOFTXT or HARTXT, while TXTEXT only adds up widths, so drawing and measuring read the
// escape commands alike. Both output paths begin with TXTBOX, which works out the advance of the
// piece, takes it off the line offset and tests the piece against the window. Fonts and
// justification are stored with a change flag and reach the device with the next text it draws or
// measures. The line offset and the glyph buffers are shared by the whole file, so one text must
// be finished before another begins.
constexpr int kPiece = 80;

// Why Next stopped. After kFull the same line goes on in the next piece; kReturn and kNewLine
// close a line, and kEnd and kError close the text.
enum ParseState : std::int32_t { kFull = 1, kEnd = 2, kReturn = 3, kNewLine = 4, kError = 6 };

// The parser of one text: reads the text from its read position and fills a piece.
struct Parser {
    // A view only: the characters belong to the caller and must outlive the parser.
    std::string_view text;
    std::size_t read = 0;
    std::int32_t state = kEnd;
    // The modes, like the count of zeros, are members and not locals of Next, so they carry over
    // when a piece ends in the middle of a text.
    bool lower = false;       // lower-case mode
    bool shift = false;       // the next code gains 128
    int zeros = 0;            // code-0 characters in a row
    std::int32_t codes[kPiece] = {};
    std::int32_t count = 0;

    explicit Parser(std::string_view t) : text(t) {}

    void Fail(std::int32_t code) {
        ERRSIG(172, code);
        state = kError;
    }

    // Replaces the piece with the next run of codes and sets the state that ended it. The piece
    // may be empty: a text of exactly 80 codes gives 80 with kFull, then 0 with kEnd, so callers
    // test count before using it.
    void Next() {
        const auto& s = Core();
        const bool font6 = s.soft_chars != 0 && voxa_detail::SoftwareFont() == 6;
        count = 0;
        for (;;) {
            if (read >= text.size()) {
                state = kEnd;
                return;
            }
            std::int32_t code = static_cast<unsigned char>(text[read++]);
            if (shift) {
                code += 128;
                shift = false;
            }
            // The shift has already been added here, so a shifted code is at least 128 and cannot
            // match an escape from the range 32 to 127 that CESCAP asks for.
            if (code == s.escape) {
                if (read >= text.size()) {   // a lone escape at the end ends the text
                    state = kEnd;
                    return;
                }
                const std::int32_t command = static_cast<unsigned char>(text[read++]);
                zeros = 0;
                // A doubled escape stands for the character itself. It goes in as it is, past the
                // lower-case and blank rules below, and so needs its own test for a full piece.
                if (command == s.escape) {
                    codes[count++] = s.escape;
                    if (count == kPiece) {
                        state = kFull;
                        return;
                    }
                    continue;
                }
                // A return ends the piece; a continue goes on with the reading loop, so a change
                // of mode does not split a piece. Codes gathered before a bad command stay in the
                // piece.
                switch (command) {
                case 46: state = kEnd; return;
                case 67: state = kReturn; return;
                case 78: state = kNewLine; return;
                case 76: lower = true; continue;
                case 85: lower = false; continue;
                case 80: continue;
                case 83: shift = true; continue;
                default: Fail(command); return;
                }
            }
            if (code == 0) {
                // The first two codes 0 in a row become blanks below and the third is an error.
                // Any other code or an escape command starts the count again.
                if (++zeros == 3) {
                    Fail(code);
                    return;
                }
            } else {
                zeros = 0;
            }
            // Adding 32 takes 65 to 97 and 93 to 125. Shifted codes lie above the range and are
            // left alone.
            if (lower && code >= 65 && code <= 93) code += 32;
            if (code < 32) code = 32;
            // The range of codes turned into blanks depends on the font: 176 to 223 in software
            // font 6, otherwise 128 to 159.
            if (font6 ? (code >= 176 && code <= 223) : (code >= 128 && code <= 159)) code = 32;
            codes[count++] = code;
            if (count == kPiece) {
                state = kFull;
                return;
            }
        }
    }
};

// Geometry of the piece in hand: advance along the baseline and up vector, user units.
struct Piece {
    float width = 0.0f;
    float ax = 0.0f, ay = 0.0f;
    float ux = 0.0f, uy = 0.0f;
};

// The line offset: minus what the current line has advanced so far.
float offset_x = 0.0f, offset_y = 0.0f;

// Scratch space for one glyph, kept between calls to save allocations. FNTGLF clears and refills
// it, so a glyph must be used up before the next call.
std::vector<float> glyph_x, glyph_y;
std::vector<std::int32_t> glyph_pen;

bool SoftFontInUse() { return Core().soft_chars != 0 && voxa_detail::SoftwareFont() != 0; }

// Adds up the proportional advances. The width-only call leaves the glyph buffers empty, so no
// strokes are worked out.
float FNTWID(const std::int32_t* codes, std::int32_t n) {
    float width = 0.0f;
    for (std::int32_t k = 0; k < n; ++k) {
        float advance = 0.0f;
        FNTGLF(codes[k], true, glyph_x, glyph_y, glyph_pen, advance);
        width += advance;
    }
    return width;
}

// Software fonts 1 to 7 are summed glyph by glyph; font 0 and device text have a fixed pitch, so
// 10 codes at char_w 2 give 20.
float PieceWidth(const Parser& p) {
    return SoftFontInUse() ? FNTWID(p.codes, p.count)
                           : static_cast<float>(p.count) * Core().char_w;
}

// Relative pen move of the user position (line type 0).
void MoveBy(float dx, float dy) {
    auto& s = Core();
    s.point = {dx, dy, 0.0f, 0.0f};
    s.line_type = 0;
    s.move_mode = 1;
    MOVPNT();
}

// Relative step of the transformed position alone (the user position stays).
void StepBy(float dx, float dy, std::int32_t pen) {
    auto& s = Core();
    s.point = {dx, dy, 0.0f, 0.0f};
    s.line_type = pen;
    s.move_mode = 1;
    MOVVEC();
}

// Tests the box spanned by the advance and the up vector from an offset origin. All offsets are
// relative to the transformed current position, so the pen must not move between tests that share
// an origin.
std::int32_t BoxAt(float ox, float oy, float ax, float ay, float ux, float uy) {
    const float dx[4] = {ox, ox + ax, ox + ux, ox + ax + ux};
    const float dy[4] = {oy, oy + ay, oy + uy, oy + ay + uy};
    return BOXVIS(dx, dy);
}

// Fills the geometry and charges the advance to the line offset, so it must run exactly once for
// each piece drawn. Returns the BOXVIS result, or 0 without a test when clipping is off.
std::int32_t TXTBOX(const Parser& p, Piece& g) {
    const auto& s = Core();
    g.width = PieceWidth(p);
    g.ax = s.char_cos * g.width;
    g.ay = s.char_sin * g.width;
    g.ux = -s.char_sin * s.char_h;
    g.uy = s.char_cos * s.char_h;
    offset_x -= g.ax;
    offset_y -= g.ay;
    if (!s.clipping) return 0;
    return BoxAt(0.0f, 0.0f, g.ax, g.ay, g.ux, g.uy);
}

// Strokes the glyphs with steps that move the transformed position alone, then brings the user
// position up to date once with the whole advance.
void FNTTXT(const Parser& p, const Piece& g) {
    auto& s = Core();
    for (std::int32_t k = 0; k < p.count; ++k) {
        float advance = 0.0f;
        FNTGLF(p.codes[k], false, glyph_x, glyph_y, glyph_pen, advance);
        float px = 0.0f, py = 0.0f;
        for (std::size_t i = 0; i < glyph_x.size(); ++i) {
            // Glyph points are measured from the character origin while the kernel takes steps, so
            // the previous point is subtracted.
            StepBy(glyph_x[i] - px, glyph_y[i] - py, glyph_pen[i]);
            px = glyph_x[i];
            py = glyph_y[i];
        }
        // Goes with line type 0 from the last stroke to the origin of the next character, whatever
        // point the glyph ended on.
        StepBy(s.char_cos * advance - px, s.char_sin * advance - py, 0);
    }
    s.position[0] += g.ax;
    s.position[1] += g.ay;
}

// Strokes a piece in software. A piece wholly outside is passed over with one move, so the text
// after it still starts in the right place.
void SOFTXT(const Parser& p) {
    auto& s = Core();
    Piece g;
    const std::int32_t visible = TXTBOX(p, g);
    const bool clip = s.clipping;
    if (clip && visible == 4) {   // wholly outside: only the box was tested
        MoveBy(g.ax, g.ay);
        return;
    }
    if (voxa_detail::SoftwareFont() != 0) {
        // A piece wholly inside needs no clipping of its strokes; the caller's setting is put back
        // afterwards.
        if (visible == 0) s.clipping = false;
        FNTTXT(p, g);
        s.clipping = clip;
        return;
    }
    if (visible == 0) s.clipping = false;
    const float stepx = s.char_cos * s.char_w;
    const float stepy = s.char_sin * s.char_w;
    for (std::int32_t k = 0; k < p.count; ++k) {
        float ex = 0.0f, ey = 0.0f;
        voxa_detail::StrokeFontZero(p.codes[k], ex, ey);
        StepBy(stepx - ex, stepy - ey, 0);
    }
    // StepBy left the user position behind, so the advance is added here.
    s.position[0] += g.ax;
    s.position[1] += g.ay;
    s.clipping = clip;
}

// Sends precision and font once after a change; clearing the flag keeps later pieces from
// repeating them.
void SendPendingAttributes() {
    auto& s = Core();
    if (s.changed_font != 0) {
        MKCMD(8, 12, s.precision);
        MKCMD(8, 13, s.font);
        s.changed_font = 0;
    }
}

void SendProportionsAndJustification() {
    auto& s = Core();
    if (s.changed_proportions != 0) {
        const float v[2] = {s.glyph_w, s.glyph_h};
        CMDOPS(4, 7, v, 2);
        s.changed_proportions = 0;
    }
    if (s.changed_justification != 0) {
        const float v[2] = {s.just_x, s.just_y};
        CMDOPS(4, 4, v, 2);
        s.changed_justification = 0;
    }
}

// A point of the text geometry through the line kernel (line type 1), relative to the
// transformed current position: mode 3 leaves the position, mode 2 moves it there.
void TextPoint(float dx, float dy, std::int32_t mode) {
    auto& s = Core();
    s.point = {dx, dy, 0.0f, 0.0f};
    s.line_type = 1;
    s.move_mode = mode;
    LINKRN();
}

// Sends a piece as character codes. The position ends after the whole piece even when only part of
// it, or nothing, was sent.
void HARTXT(const Parser& p) {
    auto& s = Core();
    Piece g;
    const std::int32_t visible = TXTBOX(p, g);
    const bool clip = s.clipping;
    // The geometry points below are vectors for the device and must not be cut at the window edge;
    // each way out restores the setting.
    s.clipping = false;
    const float w = s.char_w;
    const float c = s.char_cos, sn = s.char_sin;
    std::int32_t first = 0, sent = p.count;
    if (clip && visible != 0) {
        // Only the first run of characters whose glyph boxes lie wholly inside goes out.
        sent = 0;
        const float gx = c * 0.7f * w, gy = sn * 0.7f * w;
        const float ux = -sn * 0.5f * s.char_h, uy = c * 0.5f * s.char_h;
        bool in_run = false;
        // With visible 4 the loop does not run and nothing is sent. Otherwise it stops at the
        // first character outside after the run has begun.
        for (std::int32_t k = 0; k < p.count && visible == 1; ++k) {
            const float ox = c * w * static_cast<float>(k), oy = sn * w * static_cast<float>(k);
            const bool inside = BoxAt(ox, oy, gx, gy, ux, uy) == 0;
            if (inside) {
                if (!in_run) first = k;
                in_run = true;
                ++sent;
            } else if (in_run) {
                break;
            }
        }
    }
    if (sent == 0) {
        MoveBy(g.ax, g.ay);
        s.clipping = clip;
        return;
    }
    // Skips the hidden characters in front. With 10 codes, first 3 and sent 4, the moves are 3, 4
    // and 3 character widths, together the full advance.
    if (first > 0) MoveBy(c * w * static_cast<float>(first), sn * w * static_cast<float>(first));
    SendPendingAttributes();
    const float run = w * static_cast<float>(sent);
    // The up vector goes first because it leaves the position alone; the baseline then moves it to
    // the end of the run.
    TextPoint(g.ux, g.uy, 3);
    TextPoint(c * run, sn * run, 2);
    // TextPoint moved only the transformed position, so the user position follows by hand.
    s.position[0] += c * run;
    s.position[1] += sn * run;
    SendProportionsAndJustification();
    CMDCHR(7, 1, p.codes + first, sent);
    const std::int32_t rest = p.count - first - sent;
    if (rest > 0) MoveBy(c * w * static_cast<float>(rest), sn * w * static_cast<float>(rest));
    s.clipping = clip;
}

// Width of a piece as the device measures it (control code 74): the codes one to a word after
// their count, the baseline and up vectors in NDC; the baseline the device returns, back in
// user units.
float DeviceWidth(const Parser& p) {
    auto& s = Core();
    const float c = s.char_cos, sn = s.char_sin;
    const float width = static_cast<float>(p.count) * s.char_w;
    auto to_ndc = [&](float x, float y, float z, float out[3]) {
        float wx = x, wy = y, wz = z;
        if (s.matrix_set) USRWIN(x, y, z, wx, wy, wz);
        WINNDC(wx, wy, wz, out[0], out[1], out[2]);
    };
    auto to_user = [&](float x, float y, float z, float out[3]) {
        float wx = 0.0f, wy = 0.0f, wz = 0.0f;
        NDCWIN(x, y, z, wx, wy, wz);
        out[0] = wx;
        out[1] = wy;
        out[2] = wz;
        // out already holds the window coordinates, so it has defined values even if the matrix
        // cannot be inverted.
        if (s.matrix_set) WINUSR(1, wx, wy, wz, out[0], out[1], out[2]);
    };
    const auto u = s.position;
    float o[3], b[3], up[3];
    to_ndc(u[0], u[1], u[2], o);
    to_ndc(u[0] + c * width, u[1] + sn * width, u[2], b);
    to_ndc(u[0] - sn * s.char_h, u[1] + c * s.char_h, u[2], up);
    s.buffer[0] = p.count;
    for (std::int32_t k = 0; k < p.count; ++k) s.buffer[static_cast<std::size_t>(1 + k)] = p.codes[k];
    auto& area = VxControl();
    // Differences of projected points, not transformed vectors, so that a perspective is taken
    // into account at the current position.
    area.param[1] = VxRealWord(b[0] - o[0]);
    area.param[2] = VxRealWord(b[1] - o[1]);
    area.param[3] = VxRealWord(up[0] - o[0]);
    area.param[4] = VxRealWord(up[1] - o[1]);
    for (int k = 5; k < static_cast<int>(area.param.size()); ++k) area.param[static_cast<std::size_t>(k)] = 0;
    area.driver_status = 0;
    SNDCMD(5, 74);
    float back_o[3], back_e[3];
    to_user(o[0], o[1], o[2], back_o);
    // The same words now hold the measured baseline; it is added to the origin before going back,
    // and the distance between the two user points is the width.
    to_user(o[0] + VxWordReal(area.param[1]), o[1] + VxWordReal(area.param[2]), o[2], back_e);
    return std::hypot(back_e[0] - back_o[0], back_e[1] - back_o[1], back_e[2] - back_o[2]);
}

}  // namespace

// ---------------------------------------------------------------- attributes

void SOFCHA(std::int32_t mode) {
    if (!ENTCHK(90, -1)) return;
    VxSetArgument(1);
    Core().soft_chars = ARGRNG(mode, 0, 1);
}

void CESCAP(std::int32_t code) {
    if (!ENTCHK(91, -1)) return;
    VxSetArgument(1);
    Core().escape = ARGRNG(code, 32, 127);
}

void CFONT(std::int32_t font) {
    if (!ENTCHK(196, -1)) return;
    VxSetArgument(1);
    auto& s = Core();
    s.font = ARGRNG(font, 0, 127);
    s.changed_font = 1;
}

void CSIZES(float width, float height) {
    if (!ENTCHK(190, -1)) return;
    auto& s = Core();
    s.char_w = width;
    s.char_h = height;
    // From now on a new window no longer replaces the character size with its own default.
    s.char_size_set = true;
}

void CJUST(float jx, float jy) {
    if (!ENTCHK(195, -1)) return;
    auto& s = Core();
    s.just_x = jx;
    s.just_y = jy;
    s.changed_justification = 1;
}

namespace {
// Keeps the cosine and sine with the angle, since the layout reads only those; the three must
// change together.
void SetAngle(float radians) {
    auto& s = Core();
    s.char_angle = radians;
    s.char_cos = std::cos(radians);
    s.char_sin = std::sin(radians);
}
}  // namespace

void CROTA(float radians) {
    if (!ENTCHK(193, -1)) return;
    SetAngle(radians);
}

void CROTAD(float degrees) {
    if (!ENTCHK(194, -1)) return;
    // The factor is pi / 180, so 90 degrees becomes about 1.5708.
    SetAngle(degrees * 0.017453292f);
}

// ---------------------------------------------------------------- output

std::int32_t PNTOUT(float dx, float dy) {
    const auto& s = Core();
    // The fourth component is 0 because this is a step, not a point: the translation of the matrix
    // must not be added again to tpos.
    std::array<float, 4> step = {dx, dy, 0.0f, 0.0f};
    if (s.matrix_set) VMUL44(step.data(), s.matrix.data(), step.data());
    float p[3];
    const float w = s.tpos[3] + step[3];
    // A point at or behind the eye cannot be divided by w, so all six outside bits are set.
    if (s.window_dims == 3 && w < 1e-6f) return 63;
    for (int k = 0; k < 3; ++k)
        p[k] = (s.tpos[static_cast<std::size_t>(k)] + step[static_cast<std::size_t>(k)]) / w;
    return OUTCOD(p);
}

// Classifies four corners: 0 wholly inside, 4 wholly outside, 1 undecided. Codes 1, 5, 1 and 9
// share bit 1 and give 4; codes 1, 1, 0 and 0 give 1.
std::int32_t BOXVIS(const float* dx, const float* dy) {
    std::int32_t all = 63, any = 0;
    for (int k = 0; k < 4; ++k) {
        const std::int32_t code = PNTOUT(dx[k], dy[k]);
        all &= code;
        any |= code;
    }
    if (any == 0) return 0;
    return all != 0 ? 4 : 1;
}

// Draws a whole text. Without justification the position stays where the text ended; with it the
// position returns to where it was before the call.
void TXTWRK(std::string_view text) {
    auto& s = Core();
    Parser p(text);
    s.two_dimensional = 1;
    const bool justified = std::fabs(s.just_x) + std::fabs(s.just_y) >= 1e-6f;
    const auto saved_position = s.position;
    const auto saved_tpos = s.tpos;
    const auto restore = [&] {
        s.position = saved_position;
        s.tpos = saved_tpos;
        s.position_unsent = 1;
    };
    if (justified) {
        float wt = 0.0f;
        std::int32_t lines = 0;
        // Measuring parses the whole text first, so a justified text with a bad command draws
        // nothing.
        if (!TXTEXT(text, wt, lines, false)) {
            restore();
            return;
        }
        const float c = s.char_cos, sn = s.char_sin, h = s.char_h;
        // Moves back along the baseline by just_x widths and down by just_y heights. At angle 0
        // with both 0.5, width 4 and height 1 the move is (-2, -0.5).
        MoveBy(s.just_y * sn * h - s.just_x * c * wt, -s.just_x * sn * wt - s.just_y * c * h);
    }
    std::int32_t last = kEnd;
    do {
        // Only a full piece continues its line; after a return or new line the offset starts again
        // from the new line start.
        if (last != kFull) offset_x = offset_y = 0.0f;
        p.Next();
        // Drawn before the error test, so codes in front of a bad command still appear.
        if (p.count > 0) {
            if (s.soft_chars != 0) {
                SOFTXT(p);
            } else {
                HARTXT(p);
            }
        }
        if (p.state == kError) break;
        if (p.state == kReturn) MoveBy(offset_x, offset_y);
        // The offset leads back to the line start, and the rest is one character height against
        // the up vector.
        if (p.state == kNewLine) MoveBy(offset_x + s.char_sin * s.char_h, offset_y - s.char_cos * s.char_h);
        last = p.state;
    } while (p.state != kEnd);
    if (justified) restore();
}

// Gives the widest line and the number of lines without moving the pen. An empty text has width 0
// and 1 line.
bool TXTEXT(std::string_view text, float& width, std::int32_t& lines, bool device) {
    const auto& s = Core();
    Parser p(text);
    const bool soft_font = SoftFontInUse();
    float widest = 0.0f, line = 0.0f;
    bool line_has_codes = false;
    lines = 1;
    auto close_line = [&] {
        float w = line;
        // The last character of a fixed-pitch line has no gap after it: 5 codes at char_w 2 and
        // glyph_w 0.7 give 10 - 0.6 = 9.4. An empty line is left at 0.
        if (line_has_codes && !soft_font) w -= (1.0f - s.glyph_w) * s.char_w;
        if (w > widest) widest = w;
        line = 0.0f;
        line_has_codes = false;
    };
    do {
        p.Next();
        if (p.count > 0) {
            line += device ? DeviceWidth(p) : PieceWidth(p);
            line_has_codes = true;
        }
        if (p.state == kError) {
            // After an error the width covers only the lines closed before it.
            width = widest;
            return false;
        }
        if (p.state == kReturn || p.state == kNewLine || p.state == kEnd) close_line();
        // A return starts a new width but not a new line, since the text goes on over the same
        // baseline.
        if (p.state == kNewLine) ++lines;
    } while (p.state != kEnd);
    width = widest;
    return true;
}

void CHARC(std::string_view text) {
    if (!ENTCHK(145, 0)) return;
    TXTWRK(text);
}

void DATCXC(std::string_view text, float& width, std::int32_t& lines) {
    if (!ENTCHK(316, -1)) return;
    auto& s = Core();
    const bool device = s.current_slot != 0 && s.soft_chars == 0 &&
                        (VxDeviceRecord(s.current_slot).text_caps & 256) != 0;
    if (device) {
        // The device measures with the attributes it holds, so pending changes must reach it
        // before the first measurement.
        SendPendingAttributes();
        SendProportionsAndJustification();
    }
    TXTEXT(text, width, lines, device);
}

}  // namespace quillane
