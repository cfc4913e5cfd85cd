// shell/standins/standins.h: STAND-INS for routines of libraries that have not landed yet,
// so that the shell can register and call them now. Each lives in its own file and goes when
// its owner lands: the SET dialogs of the settings store (DAREGS), the display manager
// (VERSION_7). The owner's header then replaces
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

// ---------------------------------------------------------------- display manager

// Version record of the display manager: "KESTRA", blank, "2.3-10", blank, blank, build date.
void VERSION_7(std::string& name, std::string& subtitle, std::string& version,
               std::string& update, std::string& remark, std::string& date);

// ---------------------------------------------------------------- display manager (STAND-IN)

// displays_standin.cpp: the display manager's start, displays and end, until the display manager
// lands. DWINIT and DWNDIS accept everything with status 0 and draw nothing; DWEXIT does
// nothing. DwStandinCalls() counts the calls (tests).
void DWINIT(std::string_view program, std::string_view version, std::string_view text,
            std::int32_t plot_unit, std::int32_t& status);
void DWNDIS(std::string_view type, std::string_view name, std::int32_t& status);
void DWEXIT();
struct DwStandinCounts {
    std::int32_t init = 0, displays = 0, exits = 0;
};
DwStandinCounts& DwStandinCalls();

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

namespace quillane {

// ---------------------------------------------------------------- WAMIT conversion (STAND-IN)

// rwconv_standin.cpp: the conversion of WAMIT output into a scratch interface file, until it
// lands: it says that the conversion is not available and sets status 1 (slot 0).
void RWCONV(std::string_view prefix, std::string_view name, std::int32_t& slot, std::int32_t& status);

}  // namespace quillane
