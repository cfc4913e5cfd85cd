// shell/results/results.h: the result data model of the model file: the definitions of the
// data-set table, the results-interface-file table and the eighteen result tables, and the
// process-wide options of FILE READ, which the dialogs set and the import reads.
#pragma once

#include <cstdint>

namespace quillane {

// ---------------------------------------------------------------- FILE READ options

// Process-wide, not stored in the model file; they keep the values last accepted in their
// dialogs until the process ends.
struct RsFileReadOptions {
    std::int32_t storage_size = 1;          // "StoSiz", 1 to 16
    std::int32_t include_kinematics = 1;    // "KinMatI": 1 yes, 0 no
    std::int32_t subbodies_as_bodies = 0;   // "SubBdI": 1 yes, 0 no
    std::int32_t subbody_data_sets = 0;     // data sets made from sub-bodies so far
};
// The options of this process.
RsFileReadOptions& RsFileRead();
// Gives the options their start values (the registration at program start; tests).
void RsFileReadStart();

// ---------------------------------------------------------------- table definitions

// Each defines its tables and their fields in the current directory of the model file
// (JINIT tables; names, kinds, dimensions and descriptions as the model file stores them).
// status is set to 0: the engine reports and counts definition errors itself, and the
// directory check that follows the definitions (DSDIRU) fails when any were counted.

// The eighteen result tables, in the order BOD, LTC, LTD, MAC, MAD, SPP, RMP, TIC, TRC, TRD,
// 2TC, 2TD, WAC, WAD, FAC, FAD, SPD, SPC. Every data-set directory holds them.
void RSTDEF(std::int32_t& status);
// The data-set table SUP and the results-interface-file table RIF; directory 1 only.
void RSDSUP(std::int32_t& status);
void RSDRIF(std::int32_t& status);

}  // namespace quillane
