// kestra/dwstand.cpp: stand-ins for the drawing the display manager hands to libraries that are
// not built yet: pies (DWWPIE draws nothing). Each goes when its owner lands.
#include "kestra/kestra.h"
#include "kestra/kstate.h"

namespace quillane {

using namespace kestra_detail;

void DWWPIE(std::int32_t curve_id, float xlo, float xhi, float yhi, float ylo, std::int32_t& status) {
    static_cast<void>(curve_id);
    static_cast<void>(xlo);
    static_cast<void>(xhi);
    static_cast<void>(yhi);
    static_cast<void>(ylo);
    status = 3;
    if (Stopped("DWWPIE")) return;
    status = 0;
}

}  // namespace quillane
