// shell/callbacks/pending.cpp: STAND-INS for the command callbacks whose work lands with later
// issues. Each runs the callback frame with no accepted code, so it refuses every action code
// with the frame's message; a callback's issue removes its line here and gives it its own file.
#include "shell/callbacks/callbacks.h"

namespace quillane {
#define QPC_PENDING(name) \
    void name(std::string_view action, std::int32_t& status) { PcFrame(#name, action, status, {}); }

QPC_PENDING(PCPRIF)

#undef QPC_PENDING

}  // namespace quillane
