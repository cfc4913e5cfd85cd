// graphics/devices/hpgl/h2drv.cpp: the HP-GL/2 driver's frame: entry and control operations
// (open with the file start, describe, status, flush, close), the output buffer, the number and
// coordinate encoders and the colour table.
//
// Output rule: codes collect in a buffer of 228 and go out through SYWRBY whenever the count
// reaches it, at flush, picture end, page end and close; so the file's bytes never depend on
// where the writes fall. After each write the system services are asked whether it failed; the
// first failure becomes the status 232 of the next control code 3 and stops all writing until
// the next open.
#include "graphics/devices/hpgl/hpgl.h"

#include <algorithm>
#include <cmath>

#include "graphics/core/voxa.h"
#include "graphics/devices/hpgl/h2_state.h"
#include "graphics/devices/hpgl/hp_shared.h"
#include "wendix/services/sysserv.h"

namespace quillane {

namespace h2_detail {

State& S() {
    static State state;
    return state;
}

namespace {

constexpr std::int32_t kDefaultColours[8][3] = {{255, 255, 255}, {0, 0, 0},   {255, 0, 0},
                                                {0, 255, 0},     {0, 0, 255}, {0, 255, 255},
                                                {255, 0, 255},   {255, 255, 0}};

// The device description: 24 words for the program's life; a describe completes words 16-19.
std::array<std::int32_t, 24>& Description() {
    static std::array<std::int32_t, 24> words{0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1,
                                              33, 8, 1, 0, 0, 0, 0, 1, 8, 0, 0, 0};
    return words;
}

struct Sheet {
    std::int32_t code, width, height, width2, height2;   // 2: in colour mode 2
};
constexpr Sheet kSheets[] = {{10, 46080, 33200, 46080, 33200},
                             {1, 32160, 22280, 32160, 22280},
                             {2, 23320, 15320, 23320, 15320},
                             {3, 16000, 11200, 15320, 11440}};
constexpr Sheet kA4 = {4, 11200, 7800, 10440, 7800};

void Open() {
    State& s = S();
    VxControlArea& c = VxControl();
    // Control-area word k (k >= 2) is param[k - 1]; option word k is word 6 + k.
    auto option = [&c](int k) { return c.param[static_cast<std::size_t>(5 + k)]; };

    s.wrapper = option(3) == 0;
    s.colour_mode = static_cast<std::uint32_t>(option(5)) <= 3 ? option(5) : 0;
    // A user size of 15 mm or less leaves no plot area: the sheet is used then.
    if (option(6) > 15 && option(7) > 15) {
        auto area = [](std::int32_t mm) {
            return static_cast<std::int32_t>(std::min<std::int64_t>(mm * 40LL - 600, 99999999));
        };
        s.width = area(option(6));
        s.height = area(option(7));
    } else {
        Sheet sheet = kA4;
        for (const Sheet& k : kSheets)
            if (k.code == option(4)) sheet = k;
        s.width = s.colour_mode == 2 ? sheet.width2 : sheet.width;
        s.height = s.colour_mode == 2 ? sheet.height2 : sheet.height;
    }
    s.rotated = option(8) > 0;
    c.param[3] = 0;
    c.param[4] = 0;
    c.param[5] = s.colour_mode == 2 ? 1 : 1033;

    // A negative descriptor means the caller could not open the file: write nothing rather
    // than on standard output, and say so at the status report.
    s.no_output = option(1) < 0;
    s.write_failed = false;
    s.pending = s.no_output ? kH2WriteFailed : 0;
    s.fd = std::max({option(1), 1, c.driver_status & 255});
    s.charset = c.param[2] & 255;

    s.count = 0;
    switch (s.colour_mode) {
        case 0:
            s.max_pen = 1;
            s.max_grey = 255;
            s.shade_count = 7;
            break;
        case 2: s.max_pen = 7; break;
        default:
            s.max_pen = 255;
            s.shade_count = 49;
            break;
    }
    s.s = static_cast<float>(std::min(s.width, s.height));
    const float w = static_cast<float>(s.width) / s.s, h = static_cast<float>(s.height) / s.s;
    s.r1 = s.rotated ? h : w;
    s.r2 = s.rotated ? w : h;
    s.description_reals = {s.r1, s.r2, 10000.0f, s.s / 40000.0f, 1.0f / s.s, 5.0f};
    s.target = {1.0f, 0.5f, 1.0f, 0.5f};
    s.source = {1.0f, 0.5f, 1.0f, 0.5f};
    s.scale_valid = false;
    s.move_state = 0;
    s.pen_down = false;
    s.pe_open = false;
    s.last_pen = -1;
    s.last_line_type = -1;
    s.last_scale = -1.0f;
    s.nominal_width = 0.2f;
    s.last_width = -1.0f;
    s.last_fill = -1;
    s.char_fw = 0.67f;
    s.char_fh = 0.5f;
    s.last_si_w = s.last_si_h = 0.0f;
    s.last_di_run = s.last_di_rise = -1.0f;
    s.last_es = s.last_sl = 0.0f;
    s.last_font = {-1, -1, -1, -1};

    if (s.wrapper) {
        Emit(kEsc);
        Emit("E");
        Emit(kEsc);
        Emit("&l26a");
        Emit(s.rotated ? "0" : "1");
        Emit("o");
        Emit(option(2) == 0 ? "1" : "2");
        Emit("h0E");
        Emit(kEsc);
        Emit("*p0x0Y");
        Emit(kEsc);
        Emit("*c");
        H2INT(static_cast<std::int32_t>(s.s * s.r1 * 0.709f + 0.5f) + 180);
        Emit("x");
        H2INT(static_cast<std::int32_t>(s.s * s.r2 * 0.709f + 0.5f) + 180);
        Emit("y0T");
        Emit(kEsc);
        Emit("%0B");
    }
    Emit("IN");
    if (!s.wrapper && s.rotated) Emit("RO90;IP;");
    if (s.colour_mode == 1 || s.colour_mode == 3) Emit("NP256");
    if (s.colour_mode == 2) Emit("NP8");
    if (s.colour_mode != 2) Emit("TR0AC");
    Emit(";DT");
    Emit(kTerminator);
    if (s.colour_mode != 2) H2ATTR(0, &kDefaultColours[0][0], 8);
    WriteOut();
}

void Describe() {
    const State& s = S();
    VxControlArea& c = VxControl();
    std::int32_t* buffer = VxBuffer();
    auto& words = Description();
    static constexpr std::int32_t kByMode[4][3] = {{3, 1, 1}, {3, 0, 1}, {1, 0, 0}, {3, 1, 1}};
    const auto& m = kByMode[s.colour_mode];
    words[15] = m[0];
    words[16] = m[1];
    words[17] = s.max_pen;
    words[18] = m[2];
    const std::int32_t n = std::clamp(c.driver_status, 0, 24);
    for (int i = 0; i < n; ++i) buffer[1 + i] = words[static_cast<std::size_t>(i)];
    const std::int32_t r = std::clamp(c.param[2], 0, 6);
    for (int i = 0; i < r; ++i)
        buffer[kVxRealAnswer + i] = VxRealWord(s.description_reals[static_cast<std::size_t>(i)]);
}

void Close() {
    State& s = S();
    const VxControlArea& c = VxControl();
    if (s.attr_changed) H2TERM();
    ClosePe();
    const std::int32_t n = std::min(c.param[1], kVxBufferWords - 1);
    if (c.driver_status == 2324 && n > 0) {
        const std::int32_t* b = VxBuffer();
        for (std::int32_t i = 1; i <= n; ++i) Emit(b[i]);
        WriteOut();
    }
    s.move_state = 2;
    s.absolute_next = true;
}

}  // namespace

void Emit(std::int32_t code) {
    State& s = S();
    s.buffer[static_cast<std::size_t>(s.count++)] = code;
    if (s.count >= kCapacity) WriteOut();
}

void Emit(std::string_view text) {
    for (char ch : text) Emit(static_cast<std::int32_t>(static_cast<unsigned char>(ch)));
}

void WriteOut() {
    State& s = S();
    if (s.count <= 0) return;
    if (!s.no_output && !s.write_failed) {
        SYWRBY(s.fd, s.buffer.data(), s.count);
        if (SyWriteFailed(s.fd)) {
            s.write_failed = true;
            s.pending = kH2WriteFailed;
        }
    }
    s.count = 0;
}

void ClosePe() {
    State& s = S();
    if (!s.pe_open) return;
    Emit(";");
    s.pe_open = false;
}

std::int32_t Units(float value) { return hp_shared::Units(value); }

void H2ATTR(std::int32_t first, const std::int32_t* triples, std::int32_t count) {
    State& s = S();
    auto component = [](std::int32_t v) { return std::clamp(v, 0, 255); };
    if (s.colour_mode == 1 || s.colour_mode == 3) {
        if (first > s.max_pen) return;
        // Between coordinates of an open "PE" the letters would be read as numbers.
        ClosePe();
        const std::int32_t last = std::min(first + count - 1, s.max_pen);
        for (std::int32_t k = first; k <= last; ++k) {
            const std::int32_t* t = triples + 3 * (k - first);
            if (k < 0) continue;
            Emit("PC");
            H2INT(k);
            for (int i = 0; i < 3; ++i) {
                Emit(",");
                H2INT(component(t[i]));
            }
        }
    } else if (s.colour_mode == 0) {
        if (first > s.max_grey) return;
        const std::int32_t last = std::min(first + count - 1, s.max_grey);
        for (std::int32_t k = std::max(first, 0); k <= last; ++k) {
            const std::int32_t* t = triples + 3 * (k - first);
            s.grey[static_cast<std::size_t>(k)] =
                100 - (30 * component(t[0]) + 59 * component(t[1]) + 11 * component(t[2])) / 255;
        }
    }
}

}  // namespace h2_detail

using namespace h2_detail;

void H2INT(std::int32_t value) {
    hp_shared::DecimalInt(value, [](std::int32_t code) { Emit(code); });
}

void H2REAL(float value) {
    hp_shared::DecimalReal(value, [](std::int32_t code) { Emit(code); });
}

namespace {

// One value in the seven-bit "PE" encoding: base-32 digits, least significant first, the sign
// in the lowest bit; the last digit is marked by its range.
void PeValue(std::int64_t v) {
    std::uint64_t u = v >= 0 ? 2 * static_cast<std::uint64_t>(v) : 2 * static_cast<std::uint64_t>(-v) + 1;
    while (u >= 32) {
        Emit(static_cast<std::int32_t>(u % 32 + 63));
        u /= 32;
    }
    Emit(static_cast<std::int32_t>(u + 95));
}

}  // namespace

void H2PAIR(std::int32_t x, std::int32_t y, bool pen_down) {
    State& s = S();
    if (s.absolute_next) {
        ClosePe();
        if (s.pen_down) {
            Emit("PU");
            s.pen_down = false;
        }
        Emit("PA");
        H2INT(x);
        Emit(",");
        H2INT(y);
        s.absolute_next = false;
    } else {
        const std::int64_t dx = static_cast<std::int64_t>(x) - s.emit_x;
        const std::int64_t dy = static_cast<std::int64_t>(y) - s.emit_y;
        if (dx == 0 && dy == 0) return;
        if (!s.pe_open) {
            Emit("PE7");
            s.pe_open = true;
        }
        if (!pen_down) Emit("<");
        PeValue(dx);
        PeValue(dy);
        if (!pen_down) Emit("__");   // a pen-down pair (0, 0): the pen goes down where it is
        s.pen_down = true;
    }
    s.emit_x = x;
    s.emit_y = y;
}

std::string H2PendingForTests() {
    const State& s = S();
    std::string text;
    for (std::int32_t i = 0; i < s.count; ++i) text.push_back(static_cast<char>(s.buffer[static_cast<std::size_t>(i)] & 0xff));
    return text;
}

void H2ClearPendingForTests() { S().count = 0; }

void H2StartPairsForTests(std::int32_t x, std::int32_t y) {
    State& s = S();
    s.emit_x = x;
    s.emit_y = y;
    s.absolute_next = false;
    s.pe_open = false;
    s.pen_down = false;
}

void H2ResetForTests() {
    S() = State{};
}

void H2DRV(std::int32_t& operation) {
    if (operation == 2) {
        H2CMD();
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
        case 7: WriteOut(); return;
        case 9: Close(); return;
        default: return;
    }
}

void HpInstallDrivers() {
    VxInstallDriver(kH2DriverNumber, H2DRV);
    for (std::int32_t number : kHpDriverNumbers) VxInstallDriver(number, HPDRV);
}

}  // namespace quillane
