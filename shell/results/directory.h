// shell/results/directory.h: the directory bracket on the model file that the command callbacks
// and the computations under them share: the model file's unit, "Common Data", the current
// directory and the switch between directories.
#pragma once

#include <cstdint>

namespace quillane {

// ---------------------------------------------------------------- directories of the model file

// The model file's unit, which identifies it to the DS engine in every directory switch.
inline constexpr std::int32_t kModelFileUnit = 9;
// Directory 1 of the model file: "Common Data".
inline constexpr std::int32_t kCommonData = 1;

// The number of the current directory; 0 when none is current.
void PCDIRG(std::int32_t& directory);
// Makes that (open) directory of the model file current; status 0 or the engine's error code
// (the engine reports its own errors).
void PCDIRS(std::int32_t directory, std::int32_t& status);
// Makes "Common Data" current while it lives, then the directory current before it (nothing is
// switched when none or "Common Data" is current).
class PcCommonData {
public:
    PcCommonData();
    ~PcCommonData();
    PcCommonData(const PcCommonData&) = delete;
    PcCommonData& operator=(const PcCommonData&) = delete;

private:
    std::int32_t entered_ = 0;
};

}  // namespace quillane
