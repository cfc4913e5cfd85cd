// graphics/core/commands.cpp: the control area and control buffer through which every request
// and command reaches the current driver (SNDCMD, MKCMD, PUTCMD), the device-window command,
// and the inquiries that return device and attribute data.
#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

#include "graphics/core/core_state.h"

namespace quillane {

using voxa_detail::Core;

// Carries requests and commands to the current driver through one control area and one word buffer
// in the core state, and answers inquiries from that state or from the driver. Commands are packed
// into the first buffer words and passed by PUTCMD, which handles a full store; requests go by
// SNDCMD through the control word. Both need a current driver slot. The buffer is shared, so its
// contents last only until the next command or request is built.
VxControlArea& VxControl() { return Core().control; }
std::int32_t* VxBuffer() { return Core().buffer.data(); }
std::int32_t& VxAnswer() { return Core().answer; }
// Reals cross the integer buffer as bit patterns, without numeric conversion; VxRealWord is the
// exact inverse.
float VxWordReal(std::int32_t word) { return std::bit_cast<float>(word); }
std::int32_t VxRealWord(float value) { return std::bit_cast<std::int32_t>(value); }

namespace voxa_detail {

// Puts the attributes back to their starting values and then lets InitPipeline set up its part.
// The attribute inquiries below report these values until something changes them.
void InitAttributes() {
    auto& s = Core();
    s.window = {0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 1.0f};
    s.window_dims = 0;
    s.viewport = {1.0f, 0.5f, 1.0f, 0.5f, 1.0f, 0.5f};
    s.viewport_dims = 0;
    s.window_tolerance = 1e-6f;
    s.segment_words = {0, 0, 0, 1};
    s.colour_index = 1;
    s.segment_real = 0.5f;
    // Held in tenths: DATATR reports 10 as 1.0.
    s.picture_word = 10;
    s.circle_int = 1;
    s.circle_real = 0.0f;
    s.soft_chars = 1;
    s.escape = 42;
    s.precision = 2;
    s.font = 0;
    s.char_w = 0.0125f;
    s.char_h = 0.025f;
    s.glyph_w = 0.7f;
    s.glyph_h = 0.5f;
    s.char_sin = 0.0f;
    s.char_cos = 1.0f;
    s.char_zero = 0.0f;
    s.char_angle = 0.0f;
    s.just_x = 0.0f;
    s.just_y = 0.0f;
    s.marker_size = 0.0f;
    s.position = {0.0f, 0.0f, 0.0f};
    InitPipeline();
}

}  // namespace voxa_detail

// ---------------------------------------------------------------- transport

void SNDCMD(std::int32_t value, std::int32_t code) {
    auto& s = Core();
    // The code takes the low eight bits and the value sits above them, so value 4 with code 65
    // gives 1089.
    s.control.control_word = value * 256 + code;
    if (s.current_slot == 0) {
        ERRSIG(43, 0);
        return;   // reached only while the fatal close is under way
    }
    std::int32_t operation = 4;
    DRVSWI(operation);
}

void MKCMD(std::int32_t opcode, std::int32_t subtype, std::int32_t value) {
    auto& s = Core();
    s.buffer[0] = 1;
    // Opcode and subtype have four bits each below the value, so both must stay under 16. For
    // example, 8, 1 and 1 pack to 8 + 16 + 256 = 280.
    s.buffer[1] = opcode + 16 * subtype + 256 * value;
    PUTCMD();
}

void PUTCMD() {
    auto& s = Core();
    if (s.current_slot == 0) {
        ERRSIG(43, 0);
        return;
    }
    for (;;) {
        // Cleared on each pass so that an answer from an earlier try is not taken for this one.
        s.answer = 0;
        std::int32_t operation = 2;
        DRVSWI(operation);
        if (s.answer == 0) return;
        // Answer 1 is worth a retry only when the store can be extended. The buffer still holds
        // the command, so going round again passes the same words; a status of -1 ends the loop
        // and the answer is reported.
        if (s.answer == 1 && s.store_kind == 1 && s.buffer_mode == 2) {
            std::int32_t status = 0;
            G1MEM(6, status);
            if (status != -1) continue;   // the region was extended: pass the command again
        } else if (s.answer == 1 && s.store_kind == 2) {
            std::int32_t argument = 0;
            G1LIB(4, argument);
        }
        break;
    }
    if (s.answer != 0) ERRSIG(233, s.answer);
}

// The caller fills buffer[0] and any operands beforehand, since only word 1 is built here. failed
// becomes 1 when the entry check or the driver refuses, and 0 otherwise.
void DWICMD(std::int32_t routine, std::int32_t window, std::int32_t subtype,
            std::int32_t& failed) {
    if (!ENTCHK(routine, 2)) {
        failed = 1;
        return;
    }
    failed = 0;
    auto& s = Core();
    s.buffer[1] = window * 256 + subtype * 16 + 2;
    PUTCMD();
    // The status is asked for after the command has gone out; it selects which argument and which
    // value the error report names.
    const std::int32_t status = voxa_detail::AskStatus();
    if (status == 0) return;
    if (status == 103) {
        VxSetArgument(2);
        ERRSIG(status, s.buffer[2]);
    } else if (status == 107) {
        VxSetArgument(3);
        ERRSIG(status, s.buffer[3]);
    } else {
        VxSetArgument(1);
        ERRSIG(status, window);
    }
    failed = 1;
}

void SELDWI(std::int32_t window) {
    auto& s = Core();
    s.buffer[0] = 1;
    std::int32_t failed = 0;
    DWICMD(403, window, 3, failed);
    // Recorded per driver slot, and only on success, so a refused selection leaves the previous
    // window on record.
    if (failed == 0) s.device_window[static_cast<std::size_t>(s.current_slot)] = window;
}

// ---------------------------------------------------------------- inquiries

void DATDEV(std::int32_t* integers, std::int32_t ni, float* reals, std::int32_t nr) {
    if (!ENTCHK(300, 1)) return;
    auto& s = Core();
    VxSetArgument(2);
    ARGRNG(ni, 0, 80);
    VxSetArgument(4);
    ARGRNG(nr, 0, 40);
    // The answer areas are filled with 0 and 1.0 beforehand, so entries that the driver does not
    // set come back as these defaults rather than old buffer words.
    for (int k = 1; k <= ni; ++k) s.buffer[k] = 0;
    for (int k = 0; k < nr; ++k) s.buffer[kVxRealAnswer + k] = VxRealWord(1.0f);
    // The request tells the driver where to answer: ni integers from word 1 and nr reals from word
    // kVxRealAnswer, the same places that are read below.
    s.control.driver_status = ni;
    s.control.param[1] = 1;
    s.control.param[2] = nr;
    s.control.param[3] = kVxRealAnswer;
    SNDCMD(4, 65);
    auto real = [&](int k) { return VxWordReal(s.buffer[kVxRealAnswer + k - 1]); };
    // Real 7 takes the value of real 5 when it is above 0.99, which includes the 1.0 filled in
    // above. The test on nr ensures that both entries were asked for.
    if (nr >= 7 && real(7) > 0.99f) s.buffer[kVxRealAnswer + 6] = s.buffer[kVxRealAnswer + 4];
    for (int k = 1; k <= ni; ++k) integers[k - 1] = s.buffer[k];
    for (int k = 1; k <= nr; ++k) reals[k - 1] = real(k);
}

// The caller's array must have room for six values: the low and high limits of x, y and z in turn.
void DATWIN(float* limits) {
    if (!ENTCHK(306, -1)) return;
    std::copy(Core().window.begin(), Core().window.end(), limits);
}

namespace {

// Entry check, counts 0 to 10000 (arguments 2 and 4), then as many of the kernel's words as the
// counts ask; words() gives them once the check has initialised the library.
template <typename Words>
void Inquire(std::int32_t routine, std::int32_t* integers, std::int32_t ni, float* reals,
             std::int32_t nr, Words words) {
    if (!ENTCHK(routine, -1)) return;
    VxSetArgument(2);
    ARGRNG(ni, 0, 10000);
    VxSetArgument(4);
    ARGRNG(nr, 0, 10000);
    const auto [ints, rs] = words(Core());
    // A count above the number of words available copies just those words and leaves the rest of
    // the caller's array untouched.
    std::copy_n(ints.begin(), std::min<std::size_t>(ints.size(), static_cast<std::size_t>(ni)),
                integers);
    std::copy_n(rs.begin(), std::min<std::size_t>(rs.size(), static_cast<std::size_t>(nr)), reals);
}

}  // namespace

void DATATR(std::int32_t* integers, std::int32_t ni, float* reals, std::int32_t nr) {
    Inquire(310, integers, ni, reals, nr, [](const voxa_detail::CoreState& s) {
        return std::pair{std::array<std::int32_t, 5>{s.segment_words[0], s.segment_words[1],
                                                     s.segment_words[2], s.segment_words[3],
                                                     s.colour_index},
                         std::array<float, 2>{s.segment_real,
                                              static_cast<float>(s.picture_word) / 10.0f}};
    });
}

void DATCIR(std::int32_t& integer, float& real) {
    if (!ENTCHK(311, -1)) return;
    integer = Core().circle_int;
    real = Core().circle_real;
}

void DATCHR(std::int32_t* integers, std::int32_t ni, float* reals, std::int32_t nr) {
    Inquire(313, integers, ni, reals, nr, [](const voxa_detail::CoreState& s) {
        // The escape character as a blank-padded four-character word.
        const char word[4] = {static_cast<char>(s.escape), ' ', ' ', ' '};
        std::int32_t escape = 0;
        // Copying bytes keeps the character first in memory whatever the byte order of the
        // machine.
        std::memcpy(&escape, word, 4);
        return std::pair{
            std::array<std::int32_t, 4>{s.soft_chars, escape, s.precision, s.font},
            std::array<float, 10>{s.char_w, s.char_h, s.glyph_w, s.glyph_h, s.char_sin,
                                  s.char_cos, s.char_zero, s.char_angle, s.just_x, s.just_y}};
    });
}

void DATMAR(float& size) {
    if (!ENTCHK(318, -1)) return;
    size = Core().marker_size;
}

void DATUSR(float& x, float& y, float& z) {
    if (!ENTCHK(320, -1)) return;
    auto& s = Core();
    // The position counts only while a segment is open; otherwise all three coordinates are
    // returned as zero.
    const bool open = s.segment > 0;
    x = open ? s.position[0] : 0.0f;
    y = open ? s.position[1] : 0.0f;
    z = open ? s.position[2] : 0.0f;
}

}  // namespace quillane
