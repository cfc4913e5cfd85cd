// bench/eflib_model.h: the scratch model file of the environment-library benchmarks: a new file
// named after the benchmark and the process, directory 1 ("Common Data") open and current with
// the environment tables (and the administration and settings tables when asked).
#pragma once

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "database/dalib/dalib.h"
#include "database/ds/ds.h"
#include "eflib/eflib.h"
#include "support/messag/messag.h"

namespace quillane::bench {

// The path of the new file; status of the last step in status.
inline std::string NewEflibModel(const std::string& stem, std::int32_t unit, bool settings,
                                 std::int32_t& status) {
    const std::string path =
        (std::filesystem::temp_directory_path() / (stem + "_" + std::to_string(::getpid()) + ".MOD")).string();
    std::int32_t stars = 5, highest = 2, nd = 5;
    status = 0;
    MESSAG(6, stars, highest);
    DSINIT(51, 4, 4, 8, 1, 6, 6, 0);
    DSDBFO(unit, JNEW, path, nd, status);
    std::string name(80, ' ');
    std::int32_t mxtab = settings ? 96 : 48, mxfld = settings ? 288 : 144, msdir = 0;
    DSDIRO(unit, 1, JNEWRW, 0, JCOMON, name, mxtab, mxfld, msdir, status);
    DEDIDT(status);
    DEDYDF(status);
    if (settings) {
        DADADM(status);
        DADCTB(status);
    }
    for (auto define : {EFDFUN, EFDFWD, EFDSNC, EFDWST, EFDDWC, EFDDWF}) define(status);
    DSDIRU(unit, 1, 0, " ", status);
    DEDCID(status);
    return path;
}

}  // namespace quillane::bench
