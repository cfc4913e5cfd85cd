// shell/standins/rwconv_standin.cpp: STAND-IN for the WAMIT conversion of FILE READ until it
// lands: it refuses with a message.
#include "shell/standins/standins.h"
#include "support/messag/messag.h"

namespace quillane {

void RWCONV(std::string_view, std::string_view, std::int32_t& slot, std::int32_t& status) {
    slot = 0;
    MSGPUT("Reading WAMIT Results is not available in this version");
    MSGPUT("The FILE READ command is terminated");
    MSGUSE(2);
    status = 1;
}

}  // namespace quillane
