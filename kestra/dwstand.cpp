// kestra/dwstand.cpp: STAND-INS for display-manager routines whose own code has not landed yet
// (centring box, logo). Each keeps its final signature and does the least the start and the
// displays rely on; each goes from this file when its own code lands.
#include "kestra/kestra.h"
#include "kestra/kstate.h"

namespace quillane {

using namespace kestra_detail;

void DWWCTR(std::string_view, std::int32_t&, float*, float*, float*) {}

void DWDZEV(std::string_view, float, float, std::string_view, float, float&, float&, float&,
            float&, std::int32_t& status) {
    status = -1;
    Stopped("DWDZEV");
}

}  // namespace quillane
