// shell/results/directory.cpp: the directory bracket on the model file.
#include "shell/results/directory.h"

#include "database/ds/ds.h"

namespace quillane {

// Reads and switches the DS engine's current directory; the bracket class keeps the number found
// at construction, and its destructor switches back to it.
void PCDIRG(std::int32_t& directory) {
    std::int32_t unit = 0;
    DSDIRQ(unit, directory);
}

void PCDIRS(std::int32_t directory, std::int32_t& status) {
    DSDIRC(kModelFileUnit, directory, status);
}

PcCommonData::PcCommonData() {
    PCDIRG(entered_);
    std::int32_t st = 0;
    if (entered_ > kCommonData) PCDIRS(kCommonData, st);
}
PcCommonData::~PcCommonData() {
    std::int32_t st = 0;
    // The status stays local, since a destructor cannot return one.
    if (entered_ > kCommonData) PCDIRS(entered_, st);
}

}  // namespace quillane
