// wavespec/gamshape.h: the range check of the General Gamma shape, shared by the spectrum and
// the moments of the general-gamma method (not part of the library's interface).
#pragma once

#include <string_view>

namespace quillane {

// Whether L > 3, N > 0 and TZ > 0, all finite: the shape's gamma functions exist.
bool GammaShapeInRange(float tz, float l, float nexp);
// Issues the refusal of the shape's parameters for the routine (severity 2).
void GammaShapeRefuse(std::string_view routine, float tz, float l, float nexp);

}  // namespace quillane
