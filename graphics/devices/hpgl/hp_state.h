// graphics/devices/hpgl/hp_state.h: the HP-GL pen-plotter driver's state record and the helpers
// its three files share (output buffer, replies, waits, page set-up, pairs, line types).
// Internal to the driver; the tests look into the record.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace quillane::hp_detail {

constexpr std::int32_t kCapacity = 228;    // codes written out whenever the count reaches it
constexpr std::int32_t kReplyCapacity = 80;
constexpr std::int32_t kEsc = 27;
constexpr std::int32_t kBel = 7;           // the label terminator that the open defines
// Empty replies in a row after which a polling loop gives up: one minute of 500 ms waits.
constexpr std::int32_t kEmptyRepliesGivenUp = 120;
// The status the next control code 3 answers after a failed write or a wait given up: error 23,
// severity 2 (a warning; drawing goes on).
constexpr std::int32_t kFailed = 232;

// One static record for whichever of the five devices is open. Fields marked "kept" are not set
// by the open: zero when the program starts, then their last value.
struct State {
    // Output and replies.
    std::int32_t fd = 0;
    std::array<std::int32_t, kCapacity + 1> buffer{};   // the two-code append checks after both
    std::int32_t count = 0;
    std::array<std::int32_t, kReplyCapacity> reply{};
    std::int32_t reply_count = 0;
    bool write_failed = false;   // no more writing until the next open
    std::int32_t pending = 0;    // status for the next control code 3 (the first failure)

    // Plotter.
    std::int32_t model = 0, pens = 0;
    bool on = false;             // ESC ".(" sent and ESC ".)" not yet
    bool no_wait = false;        // one-way stream: no waits, no replies
    bool long_pattern = false;
    bool sheet_feed = false;
    bool arc7440 = false;        // the 7440 understands "AA"
    std::int32_t paper = 0;      // kept unless option word 3 is set
    bool manual_pen = false;     // kept: a hand-inserted pen is in the 7470's holder
    std::array<std::int32_t, 4> area{};   // x1, y1, x2, y2 (kept until the page set-up)
    float kx = 0, ky = 0, marker_unit = 0;
    std::int32_t gx = 0, gy = 0;          // origin
    std::array<float, 6> description_reals{};
    std::array<float, 4> target{}, source{};   // x extent, x centre, y extent, y centre
    float sx = 0, sy = 0, ox = 0, oy = 0;      // kept
    bool scale_valid = false;

    // Positions (kept).
    std::int32_t cur_x = 0, cur_y = 0;
    float last_x = 0, last_y = 0;
    std::int32_t last_ix = 0, last_iy = 0;     // the pending point
    float arc1_x = 0, arc1_y = 0, arc2_x = 0, arc2_y = 0;
    std::int32_t emit_x = 0, emit_y = 0;
    std::int32_t mode = 0;          // 1 "PA" next, 2 "PR" next, 0 a relative list is open
    std::int32_t pending_move = 0;  // 0 none, 1 after a label, 2 a pen-up move is due
    std::int32_t pen_down = 0;
    std::array<std::int32_t, 3> reported{};    // x, y, pen state of the last position reply

    // Pen and sheet changes, line types.
    bool pending_change = false, sheet_request = false, pen_request = false;
    std::int32_t pen = 0, last_pen = -1;
    std::int32_t line_type = 0, last_line_type = -1;
    float pattern_scale = 1.0f, scale_at_lt = 0, pattern_factor = 0;
    float marker_size = 0;

    // Labels and markers.
    float width_factor = 0.67f, height_factor = 0;
    float last_si_w = 0, last_si_h = 0, last_di_run = -1, last_di_rise = -1;
    float last_es = 0, last_el = 0, last_sl = 0;
    std::int32_t charset = 2, last_charset = -1;
    std::array<std::int32_t, 12> charsets{};   // "CS" values of indices 1 to 11
    bool alternate = false;                    // "SA" written and "SS" not yet
    std::int32_t picture = 0;
};

State& S();

// Output buffer (HPEMT1, HPEMT2, HPFLSH): every append checks the capacity afterwards.
void Emit(std::int32_t code);
void Emit(std::string_view text);
void Emit2(std::int32_t a, std::int32_t b);
void WriteOut();
void Escape(std::string_view text);   // ESC and the text
void Wait(std::int32_t milliseconds); // through the sleep hook

// A polling loop's reply: false when it is the 120th empty one in a row, after which the loop
// gives up (reported once on the error unit, 232 at the next status report).
bool StillWaiting(std::int32_t& empty_in_a_row, std::string_view what);

void HPPAGE();
void HPSCAL();
void HPNEWP();
void HPDIGI();
void HPCMD();
void WriteLineType(std::int32_t code);
void HPLABL(const std::int32_t* words, std::int32_t n);
void HPMARK(std::int32_t type);

}  // namespace quillane::hp_detail
