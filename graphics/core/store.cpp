// graphics/core/store.cpp: the two back ends of the picture-code store (memory buffers and
// library files). Nothing in the program creates a buffer or connects a library file, so the
// store kind stays 0 and the back ends find nothing to work on; their codes keep their effect.
#include "graphics/core/core_state.h"
#include "platform/recio/recio.h"

namespace quillane {

using voxa_detail::Core;

// Memory store back end: 1 begin a segment (codes outside 1 to 6 count as 1), 2 end it,
// 3 nothing, 4 drop the segments of the slot in argument, 5 the picture-code store's own,
// 6 extend the selected buffer (argument: 0 extended, -1 no buffer can be extended).
void G1MEM(std::int32_t code, std::int32_t& argument) {
    auto& s = Core();
    if (code < 1 || code > 6) code = 1;
    switch (code) {
    case 4:
        // The walk of the buffer chain for segments of the slot ends at once: no buffer is
        // ever created, so the head stays 0 and nothing changes.
        if (s.chain_head == 0) break;
        break;
    case 6:
        argument = -1;   // no buffer exists, so none can be extended
        break;
    default:   // 1, 2, 3, 5: no buffer is ever selected
        break;
    }
}

// Library store back end: 1 begin a segment (codes outside 1 to 6 count as 1), 2 end it,
// 3 nothing, 4 write the transfer block, 5 close every connected library, 6 report the illegal
// code.
void G1LIB(std::int32_t code, std::int32_t& /*argument*/) {
    auto& s = Core();
    if (code < 1 || code > 6) code = 1;
    switch (code) {
    case 5:
        for (int unit = 1; unit <= 99; ++unit)
            for (std::int32_t& library : s.library_units)
                if (library == unit) {
                    recio::close(unit);
                    library = 0;
                }
        break;
    case 6:
        ERRLIN(" G1LIB: Illegal code", 0, 0, 20);
        break;
    default:   // 1 to 4: no library file is ever connected
        break;
    }
}

}  // namespace quillane
