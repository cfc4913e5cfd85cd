// graphics/core/frame.cpp: the frame every user-level routine runs in (entry check, argument
// check, reset and first-call initialisation), error signalling, the report lines and the
// fatal close.
//
// Library states and the routines that move between them:
//   uninitialised --(ENTCHK of any routine: LIBINI)--> initialised, no device
//   initialised --(NITDEV, SELDEV, RLSDEV in devices.cpp)--> devices open in slots
//   any --(VOXA)--> initialised, slots emptied without telling the drivers
//   any --(fatal ERRSIG: CLSALL)--> uninitialised, every device released, program ended
// Invariants:
//   1. initialised == 0 implies no slot is in use as far as any later call can see: LIBINI
//      empties the slots (DRVLST) before the first routine acts.
//   2. CLSALL never starts itself again: while it runs (closing), a fatal error is reported
//      and remembered, and the program ends once every device is released.
//   3. Driver installations live outside this state and survive VOXA, LIBINI and CLSALL.
#include <algorithm>
#include <cstdio>
#include <string>

#include "graphics/core/core_state.h"
#include "platform/recio/recio.h"
#include "support/auxlib/auxlib.h"

namespace quillane {

namespace voxa_detail {
void ResetInstallations();
}

using voxa_detail::Core;

namespace {

struct FrameHooks {
    VxTraceback traceback = nullptr;
};
FrameHooks hooks;

voxa_detail::CoreState state;

}  // namespace

voxa_detail::CoreState& voxa_detail::Core() { return state; }

VxErrorBlock& VxError() { return state.error; }
void VxSetArgument(std::int32_t position) { state.error[kErrArgument] = position; }
std::int32_t& VxFlag(int index) { return state.flags.at(static_cast<std::size_t>(index)); }
std::int32_t& VxTraceFlag() { return state.flags[0]; }
std::int32_t& VxSegment() { return state.segment; }
std::int32_t& VxOutputErrorFlag() { return state.output_error; }

// ---------------------------------------------------------------- entry check

bool ENTCHK(std::int32_t routine, std::int32_t required) {
    if (state.initialised == 0) {
        state.initialised = 1;
        LIBINI();
    }
    state.error[kErrCall] += 1;
    state.error[kErrRoutine] = routine;
    state.error[kErrArgument] = 0;
    state.error[kErrNumber] = 0;
    if (required < 0) return true;
    if (required == 0) {
        if (state.segment > 0) return true;
        if (state.output_error != 1) {
            ERRSIG(82, 0);
            state.output_error = 1;
        }
        return false;
    }
    if (state.current_slot == 0) {
        if (required == 1 || required == 2) {
            ERRSIG(43, 0);
            return false;   // reached only while the fatal close is under way
        }
    } else if (required == 1) {
        return true;
    }
    if (state.segment != 0) {
        ERRSIG(72, state.segment);
        voxa_detail::SegmentEnd();
    }
    return true;
}

std::int32_t ARGRNG(std::int32_t value, std::int32_t low, std::int32_t high) {
    if (value < low || value > high) ERRSIG(113, value);
    return value;
}

void VOXA() {
    state.initialised = 0;
    state.flags.fill(0);
    ENTCHK(17, -1);
}

void LIBINI() {
    state.error = {};
    state.error[kErrCall] = 0;
    state.error[kErrVersion] = voxa_detail::kVersion;
    voxa_detail::InitAttributes();
    state.current_slot = 0;
    state.segment = 0;
    state.output_error = -1;
    state.option_words.fill(0);
    state.option_reals.fill(0.0f);
    for (auto& n : state.option_names) n.clear();
    state.option_name_length.fill(0);
    state.instance = 0;
    state.store_kind = 0;
    state.buffer_mode = 0;
    state.chain_head = 0;
    state.library_count = 0;
    state.library_units.fill(0);
    DRVLST();   // last of all
}

// ---------------------------------------------------------------- errors and reports

VxTraceback VxSetTraceback(VxTraceback hook) {
    VxTraceback previous = hooks.traceback;
    hooks.traceback = hook;
    return previous;
}

void VXERTB(VxErrorBlock& block) {
    if (hooks.traceback != nullptr) {
        hooks.traceback(block);
    } else {
        ERRPRT(block);
    }
}

void ERRLIN(std::string_view label, std::int32_t value, std::int32_t /*width*/,
            std::int32_t label_length) {
    std::string line = " ";
    std::string text(label.substr(0, static_cast<std::size_t>(std::max<std::int32_t>(label_length, 0))));
    text.resize(static_cast<std::size_t>(std::max<std::int32_t>(label_length, 0)), ' ');
    line += text;
    line += ' ';
    char number[32];
    std::snprintf(number, sizeof number, "%10d", value);
    line += std::string_view(number).size() > 10 ? std::string(10, '*') : std::string(number);
    std::int32_t unit1 = 0, unit2 = 0;
    ERRUNI(2, unit1, unit2);
    recio::write_line(unit2, line);
}

void ERRPRT(const VxErrorBlock& block) {
    static constexpr const char* kLabels[7] = {
        "**VOXA ERROR   ", "* SEVERITY     ", "* CALL NO.     ", "* ROUTINE NO.  ",
        "* ARGUMENT NO. ", "* VALUE        ", "**VOXA VERSION "};
    static constexpr int kOrder[7] = {kErrNumber, kErrSeverity, kErrCall, kErrRoutine,
                                      kErrArgument, kErrValue, kErrVersion};
    for (int i = 0; i < 7; ++i) ERRLIN(kLabels[i], block[kOrder[i]], 4, 15);
}

void ERRSIG(std::int32_t code, std::int32_t value) {
    state.error[kErrValue] = value;
    state.error[kErrNumber] = code / 10;
    state.error[kErrSeverity] = code % 10;
    if (state.segment > 0) {
        state.control.control_word = 71;
        std::int32_t operation = 4;
        DRVSWI(operation);
    }
    VXERTB(state.error);
    if (code % 10 < 3) return;   // warnings (severity 1 and 2) go back to the caller
    if (state.closing) {   // the close is under way: it goes on and ends the program
        state.fatal_in_close = true;
        return;
    }
    CLSALL();
    PRSTOP(1);
}

void CLSALL() {
    if (state.initialised == 0 || state.closing) return;
    state.closing = true;
    state.fatal_in_close = false;
    if (state.segment > 0) {
        MKCMD(10, 0, 0);
        state.segment = 0;
    }
    for (int slot = 1; slot <= voxa_detail::kSlots; ++slot) {
        if (state.slot_driver[slot] == 0) continue;
        state.current_slot = slot;
        state.current_driver = state.slot_driver[slot];
        state.current_device = VxListCode(state.current_driver);
        MKCMD(8, 4, 255);
        std::int32_t operation = 3;
        DRVSWI(operation);
        state.slot_driver[slot] = 0;
    }
    if (state.library_count != 0) {
        std::int32_t argument = 0;
        G1LIB(5, argument);
        state.library_count = 0;
    }
    state.current_slot = 0;
    state.current_driver = 0;
    state.current_device = -1;
    state.initialised = 0;
    state.anchor = 0;
    state.closing = false;
    if (state.fatal_in_close) {
        state.fatal_in_close = false;
        PRSTOP(1);
    }
}

void VxResetForTests() {
    state = voxa_detail::CoreState{};
    hooks = FrameHooks{};
    voxa_detail::ResetInstallations();
    voxa_detail::ResetPictureStore();
    voxa_detail::ResetRecorder();
    voxa_detail::ResetNeutralPlot();
}

}  // namespace quillane
