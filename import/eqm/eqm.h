// import/eqm/eqm.h: the equation of motion behind RUN. It reads the global matrices and the
// excitation forces that FILE READ stored for each body and stores the six rigid-body motion
// transfer functions (SURGE, SWAY, HEAVE, ROLL, PITCH, YAW) of every body.
#pragma once

#include <cstdint>

namespace quillane {

// Solves the equation of motion for each wave direction (degrees) in order, at Froude number 0.
// frequency_mode 1: at the given angular frequencies; a frequency within "TOLERANCE FR" of an
// excitation frequency is replaced by it, also in frequencies[]; the solutions are merged into
// the stored motions, whose entries at those frequencies give way. frequency_mode 2: at the
// excitation frequencies, replacing the stored motions of the direction (frequency_count 0).
// One body (setting "MULTIPLE BODY" 0: the current data set, matrices under "BODY NAME") or
// every data set but "COMMON" (at most 3), coupled through the matrices of "Common Data".
// status -1 when the run is refused before anything is solved: no wave direction, no given
// frequency, no body or more than three, a body's data set not found, a body without its body
// mass or restoring matrix (the message says which and how matrices come into the model).
// status -2 when a failure (said why) ends the run: the directions finished before it stay
// stored. Otherwise 0; a direction without excitation forces is left as it was. Missing
// anchoring or viscous damping is said once, as information. The data-storage directory
// current on entry is current on return.
void EQMSOL(std::int32_t frequency_mode, float* frequencies, std::int32_t frequency_count,
            const float* directions, std::int32_t direction_count, std::int32_t& status);

}  // namespace quillane
