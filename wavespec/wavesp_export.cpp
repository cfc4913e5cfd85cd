// wavespec/wavesp_export.cpp: WAVESP as other programs load it by name from the shared library:
// C linkage, every argument by reference, 32-bit integers and single-precision reals. The
// lower-case name with a trailing underscore is the one Fortran callers link against.
#include <cstdint>

#include "wavespec/wavespec.h"

extern "C" {

void WAVESP(const std::int32_t* itype, const std::int32_t* n, const float* w, float* s, float* hs,
            float* period, float* alpha, float* wp, const float* u, const float* gamma,
            const float* sigma_a, const float* sigma_b, const float* g, std::int32_t* ierr) {
    quillane::WAVESP(*itype, *n, w, s, *hs, *period, *alpha, *wp, *u, *gamma, *sigma_a, *sigma_b,
                     *g, *ierr);
}

void wavesp_(const std::int32_t* itype, const std::int32_t* n, const float* w, float* s, float* hs,
             float* period, float* alpha, float* wp, const float* u, const float* gamma,
             const float* sigma_a, const float* sigma_b, const float* g, std::int32_t* ierr) {
    WAVESP(itype, n, w, s, hs, period, alpha, wp, u, gamma, sigma_a, sigma_b, g, ierr);
}

}  // extern "C"
