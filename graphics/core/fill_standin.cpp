// graphics/core/fill_standin.cpp: the fill of a collected polygon (kernel hatching and device
// fill). Until the fill code lands, a collected polygon draws nothing.
#include "graphics/core/core_state.h"

namespace quillane {

void HATPOL(const float* /*x*/, const float* /*y*/, const float* /*z*/, std::int32_t /*n*/) {}
void FILPOL(const float* /*x*/, const float* /*y*/, const float* /*z*/, std::int32_t /*n*/) {}

}  // namespace quillane
