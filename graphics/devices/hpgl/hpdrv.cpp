// graphics/devices/hpgl/hpdrv.cpp: the HP-GL pen-plotter driver's frame: the state record, the
// output buffer and encoders, switching the plotter on and off, reading its replies, the entry
// and the control operations (open, describe, digitize, flush, read and escape requests), the
// page set-up and the end sequence.
//
// States. Closed -> open (control code 0: buffer emptied without writing, plotter switched on,
// handshake, model set-up) -> pictures, describes and requests -> end sequence (operation 3:
// plotter switched off, everything written). With descriptor 1 (a plotter on the terminal line)
// the plotter is switched off after the open, after each picture end and request, and on again
// before the next drawing; with any other descriptor it stays on from the open to the end.
//
// Invariants:
//  1. Codes leave the buffer only whole, in order, through WriteOut; after a failed write
//     nothing more is written until the next open, and the first failure is the answer (232)
//     of the next control code 3. The driver writes the status word at no other time.
//  2. A reply is read only after the request that asks for it has been written out.
//  3. Every polling loop ends: when the plotter answers, once the status it waits for comes;
//     when input has ended (empty replies), after 120 of them in a row.
#include <algorithm>
#include <cmath>
#include <string>

#include "graphics/core/voxa.h"
#include "graphics/devices/hpgl/hp_shared.h"
#include "graphics/devices/hpgl/hp_state.h"
#include "graphics/devices/hpgl/hpgl.h"
#include "platform/recio/recio.h"
#include "support/auxlib/auxlib.h"
#include "wendix/services/sysserv.h"

namespace quillane {

namespace hp_detail {

namespace {

// Null means that Wait uses SYSLEP.
HpSleepFn sleep_hook = nullptr;

// Description words 1 to 24; words 15 and 18 depend on the model.
constexpr std::int32_t kDescription[24] = {0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0,
                                           33, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0};
constexpr float kSmallReals[6] = {1.424f, 1.0f, 10000.0f, 0.19125f, 0.0001307f, 0.6f};
constexpr std::int32_t kCharsetsFull[11] = {0, 32, 30, 33, 34, 35, 36, 37, 38, 39, 31};
constexpr std::int32_t kCharsetsSmall[11] = {0, 3, 3, 2, 2, 0, 2, 4, 4, 3, 2};

// Options 1 to 6 lie in param[6] to param[11], clear of the answers that Open puts in param[3] to
// param[5].
std::int32_t Option(int k) { return VxControl().param[static_cast<std::size_t>(5 + k)]; }

// The plotting area of the one-way stream by model and paper code.
std::array<std::int32_t, 4> NoWaitArea(std::int32_t model, std::int32_t paper) {
    // These two models tell only paper 3 from the rest, and their areas start at 0,0. The areas
    // below are centred on 0,0 instead.
    if (model == 7475)
        return paper == 3 ? std::array<std::int32_t, 4>{0, 0, 16158, 11040}
                          : std::array<std::int32_t, 4>{0, 0, 11040, 7721};
    if (model == 7550)
        return paper == 3 ? std::array<std::int32_t, 4>{0, 0, 15970, 10870}
                          : std::array<std::int32_t, 4>{0, 0, 10870, 7600};
    std::int64_t x = 0, y = 0;
    switch (paper) {
        case 0: x = 22790, y = 16340; break;
        case 1: x = 15720, y = 11360; break;
        case 2:
            if (model == 7580) x = 10880, y = 7860;
            else x = 7475, y = 11385;
            break;
        case 3: x = 7380, y = 5430; break;
        case 4: x = 3300, y = 5430; break;
        default:
            // Other paper codes pack both half-sides in units of 200: 3422 gives x = 34 * 200 =
            // 6800 and y = 22 * 200 = 4400, an area from -6800,-4400 to 6800,4400.
            x = std::min<std::int64_t>(paper / 100 * 200LL, 99999999);
            y = std::min<std::int64_t>(paper % 100 * 200LL, 99999999);
            break;
    }
    const auto ix = static_cast<std::int32_t>(x), iy = static_cast<std::int32_t>(y);
    return {-ix, -iy, ix, iy};
}

// Fills the record first, then talks to the plotter. param[2] holds the model code above its low
// byte and the character set in it: 1026 is 4 * 256 + 2, a 7475 with set 2. The resets must
// precede the first Emit, and the model and option choices must precede the set-up, which branches
// on them.
void Open() {
    State& s = S();
    VxControlArea& c = VxControl();
    s.charset = c.param[2] & 255;
    if (s.charset < 1 || s.charset > 11) s.charset = 1;
    c.param[3] = 0;
    c.param[4] = 1;
    c.param[5] = 1;
    s.fd = std::max({Option(1), 1, c.driver_status & 255});
    const std::int32_t code = c.param[2] >> 8;
    switch (code) {
        case 4: s.model = 7475, s.pens = 6; break;
        case 9: s.model = 7470, s.pens = 2; break;
        case 18: s.model = 7580, s.pens = 8; break;
        case 80: s.model = 7550, s.pens = 8; break;
        case 83: s.model = 7440, s.pens = 8; break;
        default: s.model = 0, s.pens = 0; break;
    }
    s.long_pattern = Option(6) == 0;
    // These models, and an unknown one with model 0, do not run HPPAGE during the open, so they
    // need fixed scale factors here.
    if (s.model <= 7470) {
        s.kx = s.ky = s.marker_unit = 7649.0f;
        s.pattern_factor = s.long_pattern ? 1.623f : 2.0f;
    }
    s.target = {1.0f, 0.5f, 1.0f, 0.5f};
    s.source = {1.0f, 0.5f, 1.0f, 0.5f};
    // The -1 values here and below match no real pen, line type, character set or direction, so
    // the first use of each is written out.
    s.last_pen = -1;
    s.scale_valid = false;
    s.pending_move = 0;
    s.last_line_type = -1;
    // The small plotters ask for their sheet at the first point, marker size or other user of
    // HPNEWP, not during the open.
    s.pending_change = s.sheet_request = s.model <= 7475;
    s.pattern_scale = 1.0f;
    s.pen_request = false;
    s.picture = 0;
    s.pen_down = 0;
    s.alternate = false;
    s.reply_count = 0;
    // Codes left over from an earlier session are dropped here, before anything new is appended.
    s.count = 0;
    s.write_failed = false;
    s.pending = 0;
    s.last_si_w = s.last_si_h = 0.0f;
    s.width_factor = 0.67f;
    s.last_es = s.last_el = 0.0f;
    s.last_di_run = s.last_di_rise = -1.0f;
    s.last_sl = 0.0f;
    s.last_charset = -1;
    s.gx = s.gy = 0;

    s.no_wait = Option(3) != 0;
    s.sheet_feed = false;
    if (!s.no_wait) {
        // Stays false until the "OO" reply below says otherwise; a one-way stream has no reply and
        // takes option word 4 instead.
        s.arc7440 = false;
    } else {
        const std::int32_t w4 = Option(4), w5 = Option(5);
        switch (code) {
            case 83: s.arc7440 = w4 == 1; break;
            case 4:
            case 80: s.paper = w4 < 4 ? 3 : 4; break;
            case 18:
                // Option word 5 refines model code 18. 7586 and 9001 have a sheet feeder, and
                // -7586 stands for a 7586 without one. Negative paper codes become 1; for the
                // plain 7580, 0 does as well.
                if (w5 == 7586 || w5 == 9001) {
                    s.model = w5;
                    s.sheet_feed = true;
                    s.paper = w4 < 0 ? 1 : w4;
                } else if (w5 == -7586 || w5 == 7585) {
                    s.model = w5 == 7585 ? 7585 : 7586;
                    s.paper = w4 < 0 ? 1 : w4;
                } else {
                    s.model = 7580;
                    s.paper = w4 > 0 ? w4 : 1;
                }
                break;
            default: break;
        }
        if (code != 83) s.arc7440 = false;
    }

    // Cleared first, or HPONOF(1) would take a plotter left on by an earlier session as already
    // switched on.
    s.on = false;
    HPONOF(1);
    // The three handshake requests come out as .I30;;17: and .N;19: and .M;0;10: each after an
    // ESC, with the first in a write of its own.
    Escape(".I");
    HPINT(30);
    Emit(";;");
    HPINT(17);
    Emit(":");
    WriteOut();
    if (!s.no_wait) Wait(500);
    Escape(".N;");
    HPINT(19);
    Emit(";:");
    Escape(".M;");
    HPINT(0);
    Emit(";");
    HPINT(10);
    Emit(":");
    WriteOut();
    if (!s.no_wait) Wait(500);
    if (s.model == 7550 && !s.no_wait) {
        Escape(".T;;;;");
        HPINT(1000);
        Emit(":");
        Escape(".L");
        WriteOut();
        // Takes the reply to ESC ".L" off the line, so that a later HPREPL does not read it as the
        // answer to its own request.
        s.reply_count = SYRDLN(s.fd, s.reply.data(), kReplyCapacity);
    }
    // "DF" restores the plotter's defaults, so the label terminator has to be defined after it.
    Emit("DF");
    if (s.model >= 7550) Emit("AP7CA5");
    Emit("DT");
    Emit(kBel);
    Emit("VS;");
    switch (s.model) {
        case 7440:
            if (!s.no_wait) {
                Emit("OO;");
                WriteOut();
                s.reply_count = SYRDLN(s.fd, s.reply.data(), kReplyCapacity);
                // The ninth character is the fifth field when the fields are single digits
                // separated by commas, as in 0,1,0,0,1. The mask drops a parity bit.
                if (s.reply_count >= 9 && (s.reply[8] & 127) == '1') s.arc7440 = true;
            }
            break;
        case 7475: HPPAGE(); break;
        case 7550:
            Emit("CV0;");
            HPPAGE();
            break;
        case 7470: break;
        default:
            if (s.model < 7580) break;
            if (s.no_wait) {
                HPPAGE();
            } else {
                Escape(".O");
                WriteOut();
                std::int32_t status = 0;
                HPREPL(status);
                // An odd status means that a sheet feeder is present, and the page is measured at
                // once. Otherwise the sheet change, and with it HPPAGE, is left to the first call
                // of HPNEWP.
                if (status % 2 != 0) {
                    s.sheet_feed = true;
                    HPPAGE();
                } else {
                    s.sheet_feed = false;
                    s.sheet_request = s.pending_change = true;
                }
            }
            break;
    }
    if (s.fd == 1) HPONOF(0);
    else WriteOut();
    // Comes last because arc7440 is settled only by the reply read above.
    const auto& table = (s.model >= 7475 || (s.model == 7440 && s.arc7440)) ? kCharsetsFull
                                                                            : kCharsetsSmall;
    s.charsets[0] = 0;
    std::copy(std::begin(table), std::end(table), s.charsets.begin() + 1);
}

// Answers from the page set-up, so a sheet change still due on the larger models is carried out
// first. The caller's counts are held to 24 integer and 6 real words, and a negative count writes
// none.
void Describe() {
    State& s = S();
    VxControlArea& c = VxControl();
    std::int32_t* b = VxBuffer();
    if (s.sheet_request && s.model >= 7550) {
        const bool pen_request = s.pen_request;
        // Withheld so that HPNEWP returns after the sheet part and selects no pen.
        s.pen_request = false;
        if (!s.on) HPONOF(1);
        HPNEWP();
        s.pen_request = pen_request;
        if (s.picture == 0 && s.fd == 1) HPONOF(0);
    }
    const std::int32_t n = std::clamp(c.driver_status, 0, 24);
    for (std::int32_t i = 0; i < n; ++i) {
        std::int32_t word = kDescription[i];
        if (i + 1 == 15) word = (s.model == 7470 || (s.model == 7440 && !s.arc7440)) ? 0 : 1;
        if (i + 1 == 18) word = s.pens;
        b[1 + i] = word;
    }
    const std::int32_t r = std::clamp(c.param[2], 0, 6);
    for (std::int32_t i = 0; i < r; ++i)
        b[kVxRealAnswer + i] =
            VxRealWord(s.model > 7470 ? s.description_reals[static_cast<std::size_t>(i)]
                                      : kSmallReals[i]);
}

// Looks for the first 513 among the words passed and answers its position in param[2], counted
// from 1: 7, 513, 513 gives 2. The answer is 0 when there is none or the stream is one-way. The
// point stays in reported until a read request 513 fetches it.
void Digitize() {
    State& s = S();
    VxControlArea& c = VxControl();
    const std::int32_t* b = VxBuffer();
    std::int32_t at = 0;
    if (!s.no_wait) {
        const std::int32_t n = std::min(c.param[1], kVxBufferWords - 1);
        for (std::int32_t i = 1; i <= n && at == 0; ++i)
            if (b[i] == 513) at = i;
    }
    if (at > 0) {
        if (!s.on) HPONOF(1);
        if (s.pending_change) HPNEWP();
        HPDIGI();
        // The operator has moved the pen, so the next draw has to go back to the last point with
        // an absolute pair.
        s.pending_move = 2;
        s.mode = 1;
        if (s.picture == 0 && s.fd == 1) HPONOF(0);
    }
    c.param[2] = at;
}

void ReadRequest() {
    State& s = S();
    VxControlArea& c = VxControl();
    std::int32_t* b = VxBuffer();
    if (c.driver_status == 513) {
        b[1] = s.reported[2];
        // Undoes only the page origin and unit, not the target and source windows: on a 7475 with
        // kx 11040 and origin 0, x = 5520 gives 0.5.
        b[kVxRealAnswer] = VxRealWord(static_cast<float>(s.reported[0] - s.gx) / s.kx);
        b[kVxRealAnswer + 1] = VxRealWord(static_cast<float>(s.reported[1] - s.gy) / s.ky);
    } else if (c.driver_status == 2325 && c.param[1] > 0) {
        // Sends no request itself; the caller must have sent one, for example with escape request
        // 2324. Codes beyond param[1] are not passed on.
        s.reply_count = SYRDLN(s.fd, s.reply.data(), kReplyCapacity);
        const std::int32_t n = std::min(c.param[1], s.reply_count);
        for (std::int32_t i = 0; i < n; ++i) b[1 + i] = s.reply[static_cast<std::size_t>(i)];
    }
}

void EscapeRequest() {
    State& s = S();
    const VxControlArea& c = VxControl();
    const std::int32_t* b = VxBuffer();
    if (c.driver_status == 2316) {
        HPONOF(1);
        Emit("VS");
        // Without a value "VS" goes out bare. From the 7550 up "AS" follows in the same way, so
        // the values 10 and 3 give VS10AS3; and smaller models get VS10; alone.
        if (c.param[3] > 0) HPINT(hp_shared::Units(VxWordReal(b[kVxRealAnswer])));
        if (s.model >= 7550) {
            Emit("AS");
            if (c.param[3] >= 2) HPINT(hp_shared::Units(VxWordReal(b[kVxRealAnswer + 1])));
        }
        Emit(";");
    } else if (c.driver_status == 2324 && c.param[1] > 0) {
        HPONOF(1);
        const std::int32_t n = std::min(c.param[1], kVxBufferWords - 1);
        for (std::int32_t i = 1; i <= n; ++i) Emit(b[i]);
        WriteOut();
        if (!s.no_wait) Wait(1000);
    }
    if (s.fd == 1) HPONOF(0);
    // Raw codes may have moved the pen or ended a coordinate list, so the driver no longer relies
    // on either.
    s.mode = 1;
    s.pending_move = 2;
}

void EndSequence() {
    State& s = S();
    if (s.manual_pen) return;
    HPONOF(1);
    Emit("SP");
    if (s.model < 7500) {
        // "SP" has ended any open list, so HPPAIR must begin with "PR".
        if (s.mode == 0) s.mode = 2;
        HPPAIR(0, 0, 0);
    } else if (s.model == 7550) {
        Emit("PG");
    } else if (!s.sheet_feed) {
        Emit("NR");
    } else {
        Emit(s.model == 9001 ? "AH" : "PG");
    }
    Emit(";");
    // Also writes out the buffer, whatever the descriptor.
    HPONOF(0);
}

void HPCTL() {
    State& s = S();
    VxControlArea& c = VxControl();
    // Brings the code into 0 to 63 for negative words too, since % keeps the sign in C++: 67 gives
    // 3 and -1 gives 63.
    switch (((c.control_word % 64) + 64) % 64) {
        case 0: Open(); return;
        case 1: Describe(); return;
        case 3:
            // A failure is handed over once and then cleared; without one the caller's status word
            // stays untouched.
            if (s.pending != 0) {
                c.driver_status = s.pending;
                s.pending = 0;
            }
            return;
        case 6: Digitize(); return;
        case 7:
            if (s.fd == 1) HPONOF(0);
            else WriteOut();
            return;
        case 8: ReadRequest(); return;
        case 9: EscapeRequest(); return;
        default: return;
    }
}

}  // namespace

// The record lives for the whole program, which is why the fields marked as kept survive from one
// open to the next.
State& S() {
    static State state;
    return state;
}

void Emit(std::int32_t code) {
    State& s = S();
    s.buffer[static_cast<std::size_t>(s.count++)] = code;
    if (s.count >= kCapacity) WriteOut();
}

void Emit(std::string_view text) {
    // Through unsigned char, so that characters above 127 do not become negative codes where char
    // is signed.
    for (char ch : text) Emit(static_cast<std::int32_t>(static_cast<unsigned char>(ch)));
}

// Keeps both codes in the same write. With 227 codes waiting they take slots 227 and 228, the last
// of the array, and all 229 go out together; two calls of Emit would split them.
void Emit2(std::int32_t a, std::int32_t b) {
    State& s = S();
    s.buffer[static_cast<std::size_t>(s.count++)] = a;
    s.buffer[static_cast<std::size_t>(s.count++)] = b;
    if (s.count >= kCapacity) WriteOut();
}

void Escape(std::string_view text) {
    Emit(kEsc);
    Emit(text);
}

void WriteOut() {
    State& s = S();
    if (s.count <= 0) return;
    if (!s.write_failed) {
        SYWRBY(s.fd, s.buffer.data(), s.count);
        if (SyWriteFailed(s.fd)) {
            s.write_failed = true;
            if (s.pending == 0) s.pending = kFailed;
        }
    }
    // Done after a failure as well: the codes are dropped, and later appends stay inside the
    // buffer.
    s.count = 0;
}

void Wait(std::int32_t milliseconds) {
    if (sleep_hook) sleep_hook(milliseconds);
    else SYSLEP(milliseconds);
}

// Judges the reply that HPREPL has just read, so it must be called right after it. The caller
// keeps the count, which starts at 0 for each loop.
bool StillWaiting(std::int32_t& empty_in_a_row, std::string_view what) {
    State& s = S();
    empty_in_a_row = s.reply_count > 0 ? 0 : empty_in_a_row + 1;
    if (empty_in_a_row < kEmptyRepliesGivenUp) return true;
    std::int32_t unit1 = 0, unit2 = 0;
    ERRUNI(2, unit1, unit2);
    recio::write_line(unit2, " HP-GL plotter: no answer on descriptor " + std::to_string(s.fd) +
                                 " while waiting for " + std::string(what) +
                                 "; the wait is given up");
    if (s.pending == 0) s.pending = kFailed;
    return false;
}

// Finds the plotting area, from NoWaitArea or the "OH" reply, and derives the scale, origin,
// description reals and pattern factor from it. If no reply comes, the area keeps its last value
// and the calculation goes on with that.
void HPPAGE() {
    State& s = S();
    if (s.no_wait) {
        if (s.model == 7475 || s.model >= 7550) s.area = NoWaitArea(s.model, s.paper);
    } else {
        std::int32_t status = 0;
        if (s.model >= 7550) {
            Escape(".L");
            WriteOut();
            HPREPL(status);
            std::int32_t empty = 0;
            for (;;) {
                Escape(".O");
                WriteOut();
                HPREPL(status);
                // Ends once the bit worth 8 is set and those worth 16 and 32 are clear: 8 will do,
                // 24 will not.
                if ((status & 8) != 0 && (status & 48) == 0) break;
                if (!StillWaiting(empty, "the paper to be loaded")) break;
                Wait(500);
            }
        }
        Emit("OH;");
        WriteOut();
        // The four numbers of the reply are stored in s.area by HPREPL itself; status is not used.
        HPREPL(status);
    }
    const auto& a = s.area;
    const float w = std::fabs(static_cast<float>(a[0]) - static_cast<float>(a[2]));
    const float h = std::fabs(static_cast<float>(a[1]) - static_cast<float>(a[3]));
    // The shorter side becomes 1.0: on a 7475 with paper 3, 16158 by 11040 gives a scale of 11040
    // and sides of about 1.464 and 1. The lower bound of 1 keeps an empty area from causing a
    // division by zero.
    const float scale = std::max(1.0f, std::min(w, h));
    s.kx = s.ky = s.marker_unit = scale;
    if (s.model >= 7580) {
        s.gx = std::min(a[0], a[2]);
        s.gy = std::min(a[1], a[3]);
    }
    const float u = s.model == 7475 ? 2.4875622e-5f : 2.5e-5f;
    s.description_reals = {w / scale, h / scale, 10000.0f, u * scale, 1.0f / scale, 0.6f};
    s.mode = 1;
    if (s.long_pattern) {
        // The pattern factor may change below, so the next draw has to send its line type again.
        s.last_line_type = -1;
        if (s.model <= 7550) {
            s.pattern_factor = a[3] <= 10000 ? 1.623f : 1.099f;
        } else {
            const float wc = w / scale * 100.0f * u * scale, hc = h / scale * 100.0f * u * scale;
            // Falls as the sheet grows: 45580 by 32680 units give wc 113.95 and hc 81.7, a
            // diagonal of about 136 after taking 3 off each, and a factor of about 0.368.
            s.pattern_factor = 50.0f / std::sqrt((wc - 3.0f) * (wc - 3.0f) + (hc - 3.0f) * (hc - 3.0f));
        }
    } else {
        s.pattern_factor = 2.0f;
    }
    if (s.model >= 7550) {
        // A sheet change can come in the middle of a picture, with Point about to use the scale,
        // so it is recomputed now and not at the next picture.
        HPSCAL();
        s.scale_valid = true;
    }
}

void HPSCAL() {
    State& s = S();
    s.sx = s.target[0] / s.source[0] * s.kx;
    s.sy = s.target[2] / s.source[2] * s.ky;
    s.ox = static_cast<float>(s.gx) - s.source[1] * s.sx + s.target[1] * s.kx;
    s.oy = static_cast<float>(s.gy) - s.source[3] * s.sy + s.target[3] * s.ky;
}

}  // namespace hp_detail

using namespace hp_detail;

void HPINT(std::int32_t value) {
    hp_shared::DecimalInt(value, [](std::int32_t code) { Emit(code); });
}

void HPREAL(float value) {
    hp_shared::DecimalReal(value, [](std::int32_t code) { Emit(code); });
}

// Does nothing if the plotter is already in the wanted state; a change also writes out the buffer.
// The 7440 gets no switching codes, but its state is tracked all the same.
void HPONOF(std::int32_t wanted) {
    State& s = S();
    const std::int32_t f = s.on ? 1 : 0;
    if (f < wanted) {
        if (s.model != 7440) {
            if (!s.no_wait) Wait(500);
            Escape(".(");
        }
        WriteOut();
        s.on = true;
    } else if (f > wanted) {
        if (s.model != 7440) Escape(".)");
        WriteOut();
        s.on = false;
    }
}

// Splits a reply into up to four numbers, and their count decides what they mean: one is a status,
// three a position with the pen state, four an area. So -120,45,1 goes to reported and leaves
// status at 0. The caller must read the reply to its own request, or the numbers land in the wrong
// fields.
void HPREPL(std::int32_t& status) {
    State& s = S();
    s.reply_count = std::clamp(SYRDLN(s.fd, s.reply.data(), kReplyCapacity), 0, kReplyCapacity);
    std::int32_t slot[5] = {0, 0, 0, 0, 0};   // slots 1 to 4
    status = 0;
    // A reply starting with code 6 gives status 0 but leaves reply_count above 0, so StillWaiting
    // counts it as an answer.
    if (s.reply_count == 0 || (s.reply[0] & 127) == 6) return;
    std::int32_t k = 1, sign = 1;
    for (std::int32_t i = 0; i < s.reply_count; ++i) {
        const std::int32_t c = s.reply[static_cast<std::size_t>(i)] & 127;
        if (c == '-') {
            sign = -1;
        } else if (c >= '0' && c <= '9') {
            // No slot beyond the fourth; a number stops growing at eight digits.
            if (k <= 4 && slot[k] < 10000000) slot[k] = slot[k] * 10 + (c - '0');
        } else {
            if (k <= 4) slot[k] *= sign;
            sign = 1;
            ++k;
        }
    }
    // The last number has no separator after it to apply its sign.
    if (k <= 4) slot[k] *= sign;
    switch (k) {
        case 1: status = slot[1]; break;
        case 2: break;
        case 3:
            s.reported = {slot[1], slot[2], slot[3]};
            // Takes over the pen state the plotter reports, so that HPPAIR compares against it for
            // the next "PU" or "PD".
            s.pen_down = slot[3];
            break;
        case 4: s.area = {slot[1], slot[2], slot[3], slot[4]}; break;
        default: status = slot[1]; break;
    }
}

// Hands back the previous hook so that the caller can restore it.
HpSleepFn HpSetSleep(HpSleepFn hook) {
    const HpSleepFn previous = sleep_hook;
    sleep_hook = hook;
    return previous;
}

std::string HpPendingForTests() {
    const State& s = S();
    std::string text;
    for (std::int32_t i = 0; i < s.count; ++i)
        text.push_back(static_cast<char>(s.buffer[static_cast<std::size_t>(i)] & 0xff));
    return text;
}

// Clears the kept fields too, which an open does not; the sleep hook lies outside the record and
// stays.
void HpResetForTests() { S() = State{}; }

void HPDRV(std::int32_t& operation) {
    switch (operation) {
        case 2: HPCMD(); return;
        case 3: EndSequence(); return;
        case 4: HPCTL(); return;
        default: return;
    }
}

}  // namespace quillane
