// bench/bench_model.h: the scratch model file of the statistics benchmarks: "Common Data" with
// the settings and the environment tables (directory 1), data-set directories with the result
// and function tables, and the closing that removes the file.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

#include "database/dalib/dalib.h"
#include "database/ds/ds.h"
#include "eflib/eflib.h"
#include "shell/callbacks/callbacks.h"
#include "shell/results/results.h"
#include "support/messag/messag.h"

namespace quillane {
void DsResetForTests();
}

namespace quillane::bench {

inline constexpr std::int32_t kModelUnit = 9;

// Opens directory d anew with the result tables and the environment tables; common adds the
// administration, settings, data-set and interface-file tables. msdir: the directory's size in
// bytes (0: the default of 16 MiB).
inline void ModelDirectory(std::int32_t d, bool common, std::int32_t msdir = 0) {
    std::string name(80, ' ');
    std::int32_t mxtab = 96, mxfld = 288, status = 0;
    DSDIRO(kModelUnit, d, JNEWRW, 0, JCOMON, name, mxtab, mxfld, msdir, status);
    DEDIDT(status);
    DEDYDF(status);
    if (common) {
        DADADM(status);
        DADCTB(status);
        RSDSUP(status);
        RSDRIF(status);
    }
    RSTDEF(status);
    for (auto define : {EFDFUN, EFDFWD, EFDSNC, EFDWST, EFDDWC, EFDDWF}) define(status);
    DSDIRU(kModelUnit, d, 0, " ", status);
    DEDCID(status);
}

// A new model file named after the benchmark and the process, "Common Data" current with the
// settings installed; removed when it goes.
class ScratchModel {
public:
    explicit ScratchModel(const std::string& stem) {
        path_ = (std::filesystem::temp_directory_path() / (stem + "_" + std::to_string(::getpid()) + ".MOD")).string();
        std::int32_t stars = 5, highest = 2, status = 0, directories = 5;
        MESSAG(6, stars, highest);
        DSINIT(51, 4, 4, 8, 1, 6, 6, 0);
        DSDBFO(kModelUnit, JNEW, path_, directories, status);
        ModelDirectory(1, true);
        std::int32_t one = 1;
        DASDIR("INSTALL", one);
        EFDPAR(status);
        PCSETI(20, status);
    }
    ~ScratchModel() {
        std::int32_t status = 0;
        DSDBFS(kModelUnit, 3, status);
        DsResetForTests();
        std::filesystem::remove(path_);
    }
    ScratchModel(const ScratchModel&) = delete;
    ScratchModel& operator=(const ScratchModel&) = delete;

    // Opens data-set directory d (of msdir bytes, 0: the default) and makes it current.
    void DataSet(std::int32_t d, std::int32_t msdir = 0) {
        ModelDirectory(d, false, msdir);
        std::int32_t status = 0;
        DSDIRC(kModelUnit, d, status);
    }

private:
    std::string path_;
};

}  // namespace quillane::bench
