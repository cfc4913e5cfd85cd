// eflib/eftyped.h: the checks of values the user types for the statistics of sea states.
#pragma once

namespace quillane {

// A sea-state duration (seconds, above 0) or a probability (0 to 1) as the user typed it: true
// when it can be taken, else false after the message naming the value (severity 2).
bool EfDurationTaken(float seconds);
bool EfProbabilityTaken(float probability);

}  // namespace quillane
