// graphics/core/segments.cpp: picture segments. BGNPIC opens one on the current device, sends
// it the viewport and window and resets the drawing state; SEGEND ends it. No picture-code
// store exists in the program, so a segment only brackets the output and one that would need a
// store is refused.
#include "graphics/core/core_state.h"

namespace quillane {

using voxa_detail::Core;

namespace {

constexpr std::int32_t kLargestSegment = 268435455;   // 2^28 - 1

// The segment command: opcode 10 with the identifier above bit 3 (0 ends). An identifier up to
// 2^28 - 1 fills all 32 bits of the word.
void SegmentCommand(std::int32_t identifier) {
    auto& s = Core();
    s.buffer[0] = 1;
    s.buffer[1] = static_cast<std::int32_t>(static_cast<std::uint32_t>(identifier) * 16u + 10u);
    PUTCMD();
}

// The six words after the control word: driver status and parameters 1 to 5, with no region.
void ClearNotification() {
    auto& c = Core().control;
    c.driver_status = 0;
    for (int k = 1; k <= 5; ++k) c.param[static_cast<std::size_t>(k)] = 0;
    c.address = 0;
}

// Device class 1, or 3 and above with the retain flag: the segment needs a picture-code store.
bool NeedsStore() {
    const auto& s = Core();
    const std::int32_t device_class = VxDeviceRecord(s.current_slot).device_class;
    return device_class == 1 || (device_class >= 3 && s.retain == 1);
}

}  // namespace

void voxa_detail::SegmentEnd() { SEGEND(); }

void BGNPIC(std::int32_t identifier) {
    if (!ENTCHK(60, 2)) return;
    auto& s = Core();
    VxSetArgument(1);
    ARGRNG(identifier, 1, kLargestSegment);
    if (identifier < 1 || identifier > kLargestSegment) return;
    s.segment = identifier;
    if (s.viewport_dims != 0) CMDOPS(4, 9, s.viewport.data(), 6);
    if (s.window_dims != 0) {
        const float operands[6] = {s.window_size[0], s.window_centre[0], s.window_size[1],
                                   s.window_centre[1], s.window_size[2], s.window_centre[2]};
        CMDOPS(4, 11, operands, 6);
    }
    ClearNotification();
    if (NeedsStore()) {
        std::int32_t argument = identifier;
        if (s.store_kind == 1) {
            G1MEM(1, argument);
        } else if (s.store_kind == 2) {
            G1LIB(1, argument);
        } else {
            ERRSIG(53, identifier);
            return;
        }
    }
    SNDCMD(6, 66);
    SegmentCommand(identifier);
    // The new segment stands on its own.
    s.picture_word = 10;
    s.line_type_sent = 1;
    s.position_unsent = 1;
    s.output_error = 0;
    s.changed_proportions = s.changed_font = s.changed_justification = s.changed_marker_size = 1;
    s.colour_index = 1;
    s.position = {0.0f, 0.0f, 0.0f};
    // The transformed origin: the fourth column of the matrix (the identity's when none is set).
    for (int i = 0; i < 4; ++i) s.tpos[static_cast<std::size_t>(i)] = s.matrix[static_cast<std::size_t>(12 + i)];
}

void SEGEND() {
    auto& s = Core();
    SegmentCommand(0);
    if (NeedsStore()) {
        s.control.driver_status = 0;
        SNDCMD(1, 69);
        std::int32_t argument = 0;
        if (s.store_kind == 1) {
            G1MEM(2, argument);
        } else if (s.store_kind == 2) {
            G1LIB(2, argument);
        }
    }
    s.segment = 0;
    s.segment_words = {0, 0, 0, 1};
    s.segment_real = 0.5f;
    s.output_error = -1;
    ClearNotification();
    SNDCMD(6, 66);
}

void ENDPIC() {
    if (!ENTCHK(61, 0)) return;
    SEGEND();
}

void RETAIN(std::int32_t flag) {
    if (!ENTCHK(166, 3)) return;
    VxSetArgument(1);
    ARGRNG(flag, 0, 1);
    if (flag == 0 || flag == 1) Core().retain = flag;
}

void RLSBUF(std::intptr_t /*buffer*/) {
    if (!ENTCHK(7, 3)) return;
    VxSetArgument(1);
    ERRSIG(22, 0);
}

}  // namespace quillane
