// graphics/devices/windows/wininp.cpp: the screen-window driver's graphic input: waiting for input
// (control code 6), the set-up requests (control code 9) and the answers and inquiries (control
// code 8, WININP).
//
// Protocol: a request code travels as high byte x 256 + low byte and means high x 100 + low (3 the
// locator, 201 and 211 the stroke, 401-405 the choice, 8xx and 9xx the set-up requests); code 6 takes
// it from control-buffer word 2, codes 8 and 9 from the driver status word. Code 9 takes its value
// count from description word 1, the values from control-buffer word 2 on (never past the buffer's
// word count), its real count from description word 2 and the reals from the buffer's real area.
// Input state: the last input's result record, pixels, answering window and normalised positions
// stay until the next input; sample mode lasts until the next answer (code 8).
#include <algorithm>
#include <cmath>

#include "graphics/core/voxa.h"
#include "graphics/devices/windows/windrv.h"
#include "graphics/devices/windows/windrv_state.h"
#include "graphics/devices/windows/wslayer.h"

namespace quillane {
namespace windrv_detail {

// Brings the stored extent up to date for input without preparing the window. The unprepared mark
// stays, so drawing still goes through its own preparation.
void Refresh(std::int32_t n) {
    if (n < 1 || n > kWindows) return;
    WindowRecord& w = Drv().windows[static_cast<std::size_t>(n)];
    if (w.mode == 0 || !w.unprepared) return;
    std::int32_t w1 = 0, h1 = 0, x = 0, y = 0;
    WINEXT(n, 0, w1, h1, x, y);
    // The lower bound of 1 keeps the scale usable as a divisor for a window with no area.
    w.scale = std::max(1, std::min(w.width1, w.height1));
}

}  // namespace windrv_detail

using namespace windrv_detail;

namespace {

constexpr std::int32_t kMaxEchoPoints = 100;
constexpr std::int32_t kStrokeBlanks = 538976256;   // blanks in the three bytes above a character
constexpr std::int32_t kRealCount = 40;            // reals in the control buffer's real area

// The two bytes become decimal digits of the code: 2 x 256 + 11 = 523 gives 211, and 4 x 256 + 5 =
// 1029 gives 405. Bits above the low 16 are ignored.
std::int32_t RequestCode(std::int32_t word) { return ((word >> 8) & 0xff) * 100 + (word & 0xff); }

// The range test runs first, so a number taken straight from a request cannot index outside the
// records.
bool IsOpen(std::int32_t n) { return n >= 1 && n <= kWindows && Drv().windows[static_cast<std::size_t>(n)].mode != 0; }

bool Listed(std::int32_t n) {
    const auto& l = Drv().input_list;
    // Window 0 stands for no window and so is not listed, whatever the list contains.
    return n >= 1 && std::find(l.begin(), l.end(), n) != l.end();
}

// Client pixel (X, Y) of window N in normalised units.
void Normalise(std::int32_t n, std::int32_t x, std::int32_t y, float& nx, float& ny) {
    // Callers pass 0 when no window answered; the position is then (0, 0) instead of a stale one.
    if (!IsOpen(n)) {
        nx = ny = 0;
        return;
    }
    const WindowRecord& w = Drv().windows[static_cast<std::size_t>(n)];
    const float f = static_cast<float>(std::max(1, w.scale));
    // Both axes are divided by the same F, and y is turned round because pixels count from the
    // top. In a window with extents 799 and 599, pixel (300, 100) becomes 300 / 599 = 0.501 and
    // 499 / 599 = 0.833.
    nx = static_cast<float>(x) / f;
    ny = static_cast<float>(w.height1 - y) / f;
}

// The values and reals of a set-up request, read within the control buffer.
struct Values {
    // Here e is the number of values and r the number of reals the request brought, both already
    // limited by ReadValues.
    std::int32_t e = 0, r = 0;
    const std::int32_t* b = nullptr;
    std::int32_t words = 0;   // the buffer's word count, within the buffer
    // Values count from 1, and value 1 sits in buffer word 2. One that was not sent reads as 0, so
    // callers may ask for it without testing e.
    std::int32_t v(std::int32_t i) const { return i <= e ? b[1 + i] : 0; }
    // Unlike v, this has no bound of its own: callers test r before reading.
    float real(std::int32_t i) const { return VxWordReal(b[kVxRealAnswer + i - 1]); }
    // Word K of the buffer, 0 past its word count.
    std::int32_t word(std::int32_t k) const { return k <= words ? b[k] : 0; }
};

Values ReadValues() {
    VxControlArea& c = VxControl();
    Values v;
    v.b = VxBuffer();
    v.words = std::clamp(v.b[0], 0, kVxBufferWords - 1);
    // Word 1 is not a value, so a buffer of 3 words holds at most 2 values, in words 2 and 3, even
    // when the description word claims 5.
    v.e = std::clamp(c.param[1], 0, std::max(0, v.words - 1));
    v.r = std::clamp(c.param[2], 0, kRealCount);
    return v;
}

// Request 3 with the single value -3: the echo polyline from buffer word 3 (first index), 4 (the
// count; positive arms it) and 5 on (x, y pairs).
void EchoPolyline(const Values& v) {
    DriverState& s = Drv();
    const std::int32_t first = std::clamp(v.word(3), 1, kMaxEchoPoints);
    const std::int32_t asked = v.word(4);
    // Pairs start at word 5, so a word count of 10 covers three of them. Fewer than 5 words give
    // none.
    const std::int64_t pairs = std::max(0, v.words - 4) / 2;
    // The smallest of three limits wins: the count asked for, the room up to point 100 and the
    // pairs really sent. With first = 99 and 10 asked, the room is 2. The magnitude is taken in 64
    // bits because the most negative 32-bit number has no positive counterpart.
    const std::int32_t count = static_cast<std::int32_t>(
        std::min<std::int64_t>({std::abs(static_cast<std::int64_t>(asked)), kMaxEchoPoints - (first - 1), pairs}));
    const std::size_t size = static_cast<std::size_t>(first - 1 + count);
    // Resizing keeps the points below the first index, fills a gap with zeros and cuts off
    // whatever lay beyond this part. A long polyline can therefore arrive in several requests.
    s.echo_x.resize(size);
    s.echo_y.resize(size);
    for (std::int32_t k = 0; k < count; ++k) {
        s.echo_x[static_cast<std::size_t>(first - 1 + k)] = v.word(5 + 2 * k);
        s.echo_y[static_cast<std::size_t>(first - 1 + k)] = v.word(6 + 2 * k);
    }
    // A negative count stores points without arming, which suits all parts but the last.
    s.armed_echo = asked > 0 && !s.echo_x.empty();
    if (s.armed_echo) {
        // The first point is repeated at the end, so the armed outline is closed.
        s.echo_x.push_back(s.echo_x.front());
        s.echo_y.push_back(s.echo_y.front());
    }
}

void LocatorSetUp(const Values& v) {
    DriverState& s = Drv();
    const std::int32_t v1 = v.v(1);
    const bool second_one = v.e >= 2 && v.v(2) == 1;
    // The codes -2 and -3 count as such just when they are the single value; with more values they
    // fall through to the last branch.
    if (v.e == 1 && v1 == -2) {
        s.sample = true;
    } else if (v.e == 1 && v1 == -3) {
        EchoPolyline(v);
    } else if (v1 == 5) {
        // Without two reals the earlier start point and its flag stay in force, while the echo
        // below is still set.
        if (v.r >= 2) {
            s.start_x = v.real(1);
            s.start_y = v.real(2);
            s.start_flag = true;
        }
        s.echo_parameter = 0;
        s.echo_type = second_one ? -2 : -1;
    } else if (v1 == 31) {
        // Switching motion off leaves the stored point and window alone. Switching it on without
        // two reals puts the point at (0, 0).
        s.motion = second_one;
        if (s.motion) {
            s.motion_x = v.r >= 2 ? v.real(1) : 0;
            s.motion_y = v.r >= 2 ? v.real(2) : 0;
            // Just the upper end is limited here; WININP checks that the window is listed and open
            // before it answers with it.
            if (v.e > 2) s.motion_window = std::min(v.v(3), kWindows);
        }
    } else if (v1 == 32) {
        s.button_down = second_one;
    } else {
        if (v.r >= 2) {
            s.norm_x = v.real(1);
            s.norm_y = v.real(2);
        }
        if (v1 == 4) {
            s.echo_parameter = 0;
            s.echo_type = -1;
        } else if (v1 >= 8 && v1 <= 10) {
            // With an outline armed, 8, 9 and 10 give parameters 1, 2 and 3, which the locator
            // answer turns into its third real. Type -3, which makes WaitInput hand the outline
            // over, also needs a second value of 1.
            s.echo_parameter = s.armed_echo ? v1 - 7 : 0;
            s.echo_type = !second_one ? -1 : s.armed_echo ? -3 : -2;
        } else {
            // Other values clear the parameter but keep the echo type set before.
            s.echo_parameter = 0;
        }
    }
}

void StrokeSetUp(const Values& v) {
    DriverState& s = Drv();
    const std::int32_t v1 = v.v(1);
    const bool second_one = v.e > 1 && v.v(2) == 1;
    if (v.e == 1 && v1 == -2) {
        s.sample = true;
        // Sampling the stroke draws the buffered points at once, whereas other set-up requests
        // flush just while a picture is open.
        FlushPoints();
        return;
    }
    // For 31 the reals are the motion points read further down, so they must not overwrite the
    // stroke position.
    if (v1 != 6 && v1 != 31 && v.r >= 2) {
        s.stroke_x = v.real(1);
        s.stroke_y = v.real(2);
    }
    switch (v1) {
    case 7:
    case 8:
    case 17:
    case 18:
        // The last digit is the rubber band and the tens digit the anchoring: 18 gives band 8,
        // anchored, and 7 gives band 7, free.
        s.stroke_echo = v1 % 10;
        s.stroke_anchored = v1 > 10;
        return;
    case 11: s.stroke_button_down = second_one; return;
    case 31:
        s.stroke_motion = second_one;
        if (v.r >= 2) {
            s.stroke_motion_x = v.real(1);
            s.stroke_motion_y = v.real(2);
        }
        // The second motion point needs four reals; with two or three the earlier one is kept.
        if (v.r >= 4) {
            s.stroke_motion2_x = v.real(3);
            s.stroke_motion2_y = v.real(4);
        }
        return;
    case 32: s.stroke_motion_only = second_one; return;
    // A value without a case of its own ends the rubber band.
    default: s.stroke_echo = 0; return;
    }
}

// Request 802: the input list.
void ListSetUp(const Values& v) {
    DriverState& s = Drv();
    const std::int32_t n = v.v(1);
    // With -1 the list follows the current window again, and WaitInput rebuilds it at each wait.
    if (n == -1) {
        s.input_list = {s.current};
        s.follow_current = true;
    } else if (n == 0) {
        // With 0 the list is emptied and, if the second value is not 0, filled with the windows
        // open now. Windows opened later do not join by themselves.
        s.follow_current = false;
        s.input_list.clear();
        if (v.e >= 2 && v.v(2) != 0)
            for (std::int32_t k = 1; k <= kWindows; ++k)
                if (IsOpen(k)) s.input_list.push_back(k);
    } else if (n < -1 || n > kWindows) {
        // Both error cases leave the list and the follow setting unchanged.
        s.error = kWinBadNumber;
    } else if (!IsOpen(n)) {
        s.error = kWinNotOpen;
    } else {
        s.follow_current = false;
        auto& l = s.input_list;
        const auto at = std::find(l.begin(), l.end(), n);
        if (v.e >= 2 && v.v(2) == 1) {
            // A window already listed is not added twice. New ones go to the end, and the position
            // WSINPT returns counts in this order.
            if (at == l.end()) l.push_back(n);
        } else if (at != l.end()) {
            l.erase(at);
        }
    }
}

void Request(std::int32_t code, const Values& v) {
    DriverState& s = Drv();
    if (code == 3) {
        LocatorSetUp(v);
    } else if (code == 4) {
        WSBEEP();
    } else if (code == 201 || code == 211) {
        StrokeSetUp(v);
    } else if (code >= 401 && code <= 405) {
        // A choice request sets up nothing but sampling; other values are ignored.
        if (v.e == 1 && v.v(1) == -2) s.sample = true;
    } else if (code == 801) {
        if (v.e >= 1) s.inquiry = v.v(1);
    } else if (code == 802) {
        if (v.e >= 1) ListSetUp(v);
    } else if (code == 901) {
        if (v.e != 2) return;
        if (v.v(1) < 1 || v.v(1) > kWindows) {
            s.error = kWinBadNumber;
        } else if (!IsOpen(v.v(1))) {
            s.error = kWinNotOpen;
        } else {
            WSCURS(v.v(1), v.v(2));
        }
    } else if (code == 902) {
        if (v.e == 0) return;
        if (v.v(1) < 1 || v.v(1) > kWindows) {
            s.error = kWinBadNumber;
            return;
        }
        // A second value of 1 takes the mark off, anything else sets it, and a missing second
        // value sets it too. This also works on a window that is not open, whose record is simply
        // marked.
        s.windows[static_cast<std::size_t>(v.v(1))].unprepared = !(v.e > 1 && v.v(2) == 1);
    } else {
        // Codes not handled above go to the layer with two values, 0 where none was sent. Its
        // status becomes the error that control code 3 reports.
        const std::int32_t values[2] = {v.v(1), v.v(2)};
        std::int32_t status = 0;
        WSSCRL(code, values, 0, 0, 0, status);
        s.error = status;
    }
}

// Control-buffer answer words 1 .. n + 1 stay below the real area.
std::int32_t AnswerWords() { return std::clamp(VxControl().param[1], 0, kVxRealAnswer - 2); }

// Reals count from 1, as in Values::real: real 1 goes to word kVxRealAnswer itself.
void PutReal(std::int32_t i, float value) { VxBuffer()[kVxRealAnswer + i - 1] = VxRealWord(value); }

}  // namespace

void windrv_detail::WaitInput() {
    DriverState& s = Drv();
    VxControlArea& c = VxControl();
    std::int32_t* b = VxBuffer();
    // 1. The point buffer, the list, the listed windows' extents.
    if (s.picture != 0) FlushPoints();
    // The current window may have changed since the last wait, so a following list is rebuilt each
    // time.
    if (s.follow_current) s.input_list = {s.current};
    // The answer arrives in pixels, and turning it into normalised units needs the up-to-date
    // extent and scale of the window that answers.
    for (std::int32_t n : s.input_list) Refresh(n);
    // 2. The request.
    const std::int32_t code = s.input_list.empty() ? 0 : RequestCode(b[2]);
    const bool served = code == 3 || code == 201 || code == 211;
    // The caller learns here whether the wait was served. An empty list turns the code into 0 and
    // counts as not served, as do the choice codes 401 to 405, which are answered by sampling.
    c.param[2] = served ? 1 : 0;
    if (!served) return;
    const bool locator = code == 3;
    // The outline is handed over once: disarming it means that another wait needs a new outline
    // request before it is passed again.
    if (locator && s.echo_type == -3 && s.armed_echo) {
        WSECHO(s.echo_x.data(), s.echo_y.data(), static_cast<std::int32_t>(s.echo_x.size()));
        s.armed_echo = false;
    }
    // 3. and 4. The input loop.
    const std::int32_t options[3] = {
        locator ? s.start_flag : s.stroke_anchored,
        locator ? s.motion : s.stroke_motion,
        locator ? s.button_down : s.stroke_button_down,
    };
    const float start[2] = {locator ? s.start_x : s.stroke_x, locator ? s.start_y : s.stroke_y};
    const std::int32_t echo = locator ? s.echo_type : s.stroke_echo;
    // Starting from 0 means that no list entry is named unless WSINPT sets a position.
    std::int32_t position = 0;
    WSINPT(echo, options, start, s.input_list.data(), static_cast<std::int32_t>(s.input_list.size()), s.in_x, s.in_y,
           s.in_x0, s.in_y0, s.record.data(), position);
    s.list_position = position;
    s.pen_up = 2;
    // A window event names its window in the value; other input the list's entry at the position.
    const std::int32_t kind = s.record[1];
    std::int32_t w = 0;
    if (kind >= 11 && kind <= 13) {
        w = s.record[0];
    } else if (position >= 1 && position <= static_cast<std::int32_t>(s.input_list.size())) {
        w = s.input_list[static_cast<std::size_t>(position - 1)];
    }
    // The event may concern a window that is no longer open; the answer then names window 0, and
    // Normalise gives (0, 0).
    s.answer_window = IsOpen(w) ? w : 0;
    s.hit = s.answer_window != 0 ? -1 : 0;
    if (locator) {
        // This makes the next locator answer return hit flags instead of the result record. WININP
        // clears it, so asking once more gives the record.
        s.after_input = 1;
        Normalise(s.answer_window, s.in_x, s.in_y, s.norm_x, s.norm_y);
    } else {
        Normalise(s.answer_window, s.in_x, s.in_y, s.stroke_x, s.stroke_y);
        if (s.stroke_echo != 0) {
            // Kind 1 brings a second point for the rubber band. For other kinds the second point
            // falls together with the first, so no old corner remains.
            if (kind == 1) {
                Normalise(s.answer_window, s.in_x0, s.in_y0, s.stroke2_x, s.stroke2_y);
            } else {
                s.stroke2_x = s.stroke_x;
                s.stroke2_y = s.stroke_y;
            }
        }
    }
}

void windrv_detail::SetUpRequest() {
    DriverState& s = Drv();
    const std::int32_t code = RequestCode(VxControl().driver_status);
    // Cleared before the request runs, so control code 3 afterwards reports this request's own
    // error and not an older one.
    s.error = 0;
    Request(code, ReadValues());
    if (s.picture != 0) FlushPoints();
}

void WININP() {
    DriverState& s = Drv();
    std::int32_t* b = VxBuffer();
    const std::int32_t code = RequestCode(VxControl().driver_status);
    const bool locator = code == 3, stroke = code == 201 || code == 211, choice = code >= 401 && code <= 405;
    s.error = 0;
    // 1. In sample mode the mouse is read now.
    if (s.sample) {
        // Sampling serves the locator, stroke and choice codes; even an inquiry is refused during
        // it. The refusal ends sample mode, so a repeated inquiry is answered.
        if (!locator && !stroke && !choice) {
            s.error = kWinNotServed;
            s.sample = false;
            return;
        }
        std::int32_t w = 0, x = 0, y = 0;
        float nx = 0, ny = 0;
        // With motion on, the locator answers from the point and window stored by the set-up, and
        // the mouse is not polled.
        if (locator && s.motion) {
            w = s.motion_window;
            nx = s.motion_x;
            ny = s.motion_y;
        } else {
            std::int32_t button = 0;
            // The choice code names the button to look at: 403 asks for button 3, while the
            // locator and stroke pass 0.
            WSPOLL(x, y, w, choice ? code - 400 : 0, button);
            s.button = button;
            if (Listed(w) && IsOpen(w)) {
                Refresh(w);
                Normalise(w, x, y, nx, ny);
            }
        }
        // A window outside the input list counts as no window, so the position is cleared as well.
        // This also tests the window number stored for motion.
        if (!Listed(w) || !IsOpen(w)) {
            w = 0;
            nx = ny = 0;
        }
        s.answer_window = w;
        if (locator) {
            s.norm_x = nx;
            s.norm_y = ny;
            s.hit = w != 0 ? -1 : 0;
        } else if (stroke) {
            s.stroke_x = nx;
            s.stroke_y = ny;
        }
    }
    const std::int32_t n = AnswerWords();
    if (locator) {
        // 2. Hit flags, or the result record and what follows it.
        const std::int32_t follow[9] = {s.record[0], s.record[1], s.record[2], s.record[3], s.in_x,
                                        s.in_y,      s.in_x0,     s.in_y0,     s.list_position};
        // Sampling, or the first answer after a wait, fills all n words with the hit flag, -1 or
        // 0. Otherwise the words carry the last input, nine of them at most, and zeros after that.
        for (std::int32_t k = 1; k <= n; ++k) b[k] = (s.sample || s.after_input) ? s.hit : k <= 9 ? follow[k - 1] : 0;
        // The window follows the words asked for: it stands in word 4 for n = 3 and in word 1 for
        // n = 0.
        b[n + 1] = s.answer_window;
        PutReal(1, s.norm_x);
        PutReal(2, s.norm_y);
        if (s.answer_window != 0) {
            const WindowRecord& w = s.windows[static_cast<std::size_t>(s.answer_window)];
            const float f = static_cast<float>(std::max(1, w.scale));
            if (s.echo_parameter >= 1 && s.echo_parameter <= 3) {
                // Parameters 1, 2 and 3 answer -10.5, -20.5 and -30.5.
                PutReal(3, -10.0f * static_cast<float>(s.echo_parameter) - 0.5f);
            } else if (s.start_flag) {
                PutReal(3, s.start_x);
                PutReal(4, s.start_y);
            } else {
                const float pixels = static_cast<float>(s.screen_width1 + 1);
                // The aperture is 3 mm in normalised units. On a screen of 480 mm and 1920 pixels,
                // F = 600 is 150 mm long, so the answer is 3 / 150 = 0.02. A screen of unknown
                // width gives 0.
                const float aperture = s.screen_mm > 0 ? 3.0f / (static_cast<float>(s.screen_mm) * f / pixels) : 0.0f;
                PutReal(3, aperture);
                PutReal(4, aperture);
            }
        }
        // From now on the locator answers with the result record, until the next wait or sample.
        s.after_input = 0;
    } else if (stroke) {
        // 3. The first result word (a character with blanks above it for 201), the window, the points.
        if (n > 0) {
            // The low byte of the constant is 0, so adding a character code fills just that byte:
            // 65 gives 538976321. Code 211 returns the plain value.
            b[1] = s.record[0] + (code == 201 ? kStrokeBlanks : 0);
            // Three more record words follow at most; with a larger n the words between them and
            // the window are not written.
            for (std::int32_t k = 2; k <= std::min(n, 4); ++k) b[k] = s.record[static_cast<std::size_t>(k - 1)];
            b[n + 1] = s.answer_window;
        }
        PutReal(1, s.stroke_x);
        PutReal(2, s.stroke_y);
        PutReal(3, s.stroke2_x);
        PutReal(4, s.stroke2_y);
    } else if (choice) {
        // 4. The button, the window.
        b[1] = s.sample && s.button != 0 ? 1 : 0;
        // Outside sample mode the button word is 0 and the window is the one of the last input.
        b[2] = s.answer_window;
    } else if (code == 811 || code == 812) {
        // 5. The inquiry window: 0 the screen.
        const std::int32_t iw = s.inquiry;
        // Request 801 stores the number unchecked, so range and openness are tested here, at the
        // time of the answer. On an error the buffer keeps its former words.
        if (iw < 0 || iw > kWindows) {
            s.error = kWinBadNumber;
        } else if (iw != 0 && !IsOpen(iw)) {
            s.error = kWinNotOpen;
        } else {
            std::int32_t w1 = s.screen_width1, h1 = s.screen_height1, ph1 = s.screen_height1;
            bool unprepared = false;
            std::int32_t x = 0, y = 0;
            if (iw != 0) {
                WindowRecord& w = s.windows[static_cast<std::size_t>(iw)];
                unprepared = w.unprepared;
                Refresh(iw);
                w1 = w.width1;
                h1 = w.height1;
                std::int32_t pw1 = 0;
                // The stored parent has the sign form WINEXT takes, so this serves a parent window
                // and a foreign handle alike. With 0 the screen's height stays.
                if (w.parent != 0) WINEXT(w.parent, 0, pw1, ph1, x, y);
            }
            if (code == 811) {
                std::int32_t now_w1 = w1, now_h1 = h1, handle = 0;
                if (iw != 0) {
                    WINEXT(iw, 1, now_w1, now_h1, x, y);
                    WSHWND(iw, handle);
                }
                // The flag tells that the window was resized since its extent was stored. An
                // unprepared window has just been read again, so it reports no change, and neither
                // does the screen.
                b[2] = !unprepared && (now_w1 != w1 || now_h1 != h1) ? 1 : 0;
                b[1] = handle;
            } else {
                const float f = static_cast<float>(std::max(1, std::min(w1, h1)));
                b[1] = 0;
                b[2] = w1;
                b[3] = ph1 - h1;
                b[4] = ph1;
                PutReal(1, static_cast<float>(w1) / f);
                PutReal(2, static_cast<float>(h1) / f);
                PutReal(3, 10000.0f);
                PutReal(4, s.screen_width1 > 0 ? static_cast<float>(s.screen_mm) * f / static_cast<float>(s.screen_width1) / 1000.0f : 0.0f);
            }
        }
    } else {
        s.error = kWinNotServed;
    }
    // Sample mode ends last because the locator and choice answers above still test it; one set-up
    // request thus covers one answer.
    s.sample = false;
}

}  // namespace quillane
