// shell/standins/eqmsol_standin.cpp: STAND-IN for the equation-of-motion solver until it lands;
// delete this file then. It says so and solves nothing.
#include "shell/standins/standins.h"
#include "support/messag/messag.h"

namespace quillane {

EqmsolCall& EqmsolStandinLast() {
    static EqmsolCall last;
    return last;
}

void EQMSOL(std::int32_t frequency_mode, const float* frequencies, std::int32_t frequency_count,
            const float* directions, std::int32_t direction_count, std::int32_t& status) {
    EqmsolCall& last = EqmsolStandinLast();
    last.mode = frequency_mode;
    last.frequencies.assign(frequencies, frequencies + (frequency_count > 0 ? frequency_count : 0));
    last.directions.assign(directions, directions + (direction_count > 0 ? direction_count : 0));
    ++last.calls;
    MSGPUT("The equation solver is not built yet: nothing was computed.");
    MSGUSE(2);
    status = 1;
}

}  // namespace quillane
