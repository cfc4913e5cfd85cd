// shell/standins/standins.h: STAND-INS for routines of libraries that have not landed yet,
// so that the shell can register and call them now. Each lives in its own file and goes when
// its owner lands: the SET dialogs of the settings store (DAREGS), the equation solver
// (EQMSOL). The owner's header then replaces
// this one in the shell's includes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quillane {

// ---------------------------------------------------------------- settings store

// Registers the SET-dialog callback "DACSET" (calling kind 1); until the SET dialogs land it
// refuses every action code with its illegal-code message.
void DAREGS();

// ---------------------------------------------------------------- equation of motion (STAND-IN)

// eqmsol_standin.cpp: the equation-of-motion solver, until it lands: it says that it is not
// built yet and sets status 1. EqmsolStandinLast() keeps the arguments of the last call (tests).
void EQMSOL(std::int32_t frequency_mode, const float* frequencies, std::int32_t frequency_count,
            const float* directions, std::int32_t direction_count, std::int32_t& status);
struct EqmsolCall {
    std::int32_t mode = 0;
    std::vector<float> frequencies, directions;
    std::int32_t calls = 0;
};
EqmsolCall& EqmsolStandinLast();

}  // namespace quillane
