// shell/standins/standins.h: STAND-INS for routines of libraries that have not landed yet,
// so that the shell can register and call them now. Each lives in its own file and goes when
// its owner lands: the WAMIT conversion (RWCONV). The owner's header then replaces this one in
// the shell's includes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quillane {

// ---------------------------------------------------------------- WAMIT conversion (STAND-IN)

// rwconv_standin.cpp: the conversion of WAMIT output into a scratch interface file, until it
// lands: it says that the conversion is not available and sets status 1 (slot 0).
void RWCONV(std::string_view prefix, std::string_view name, std::int32_t& slot, std::int32_t& status);

}  // namespace quillane
