// shell/standins/displays_standin.cpp: STAND-IN for the display manager's start, displays and
// end until the display manager lands; delete this file then. Nothing is drawn.
#include "shell/standins/standins.h"

namespace quillane {

DwStandinCounts& DwStandinCalls() {
    static DwStandinCounts counts;
    return counts;
}

void DWINIT(std::string_view, std::string_view, std::string_view, std::int32_t,
            std::int32_t& status) {
    ++DwStandinCalls().init;
    status = 0;
}

void DWNDIS(std::string_view, std::string_view, std::int32_t& status) {
    ++DwStandinCalls().displays;
    status = 0;
}

void DWEXIT() { ++DwStandinCalls().exits; }

}  // namespace quillane
