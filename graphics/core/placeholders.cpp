// graphics/core/placeholders.cpp: the common answer of every driver that is not loaded: it
// reports itself when prepared, answers the driver inquiry's empty command with -1, and ends the
// program when asked to draw.
#include <string>

#include "graphics/core/core_state.h"

namespace quillane {

void NOTLDD(std::int32_t& operation, std::string_view name) {
    auto& s = voxa_detail::Core();
    switch (operation) {
    case 1:
        ERRLIN(std::string(name) + "-Driver not impl. or at least not loaded", 0, 0, 44);
        s.control.driver_status = 133;
        break;
    case 2:
        if (s.buffer[1] == 0) {   // the empty command of INQDRV
            s.buffer[1] = -1;
            return;
        }
        s.control.driver_status = 133;
        ERRSIG(134, operation);
        break;
    case 3:
    case 4:
        s.control.driver_status = 133;
        break;
    default:
        break;
    }
}

}  // namespace quillane
